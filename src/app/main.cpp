// The entry point of marlowin. Everything happens in RunProgram; main only hands over and returns.
#include "app/Program.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        return mw::RunProgram(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
    } catch (const std::exception& e) {
        // Unwinding has closed the store; say what happened instead of aborting.
        std::cerr << "marlowin: unexpected error: " << e.what() << "\n";
        return 1;
    }
}
