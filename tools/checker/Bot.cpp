// The playing bot. A cube is tappable when it is the first or the last occupied cell of one of its
// three axis lines; each line is kept as a bit mask so that the test is a few instructions.
#include "Bot.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <stdexcept>

namespace mw::checker {
namespace {

class Game {
public:
    explicit Game(const Board& b) : sx_(b.xSize), sy_(b.ySize), sz_(b.height) {
        if (sx_ > 32 || sy_ > 32 || sz_ > 32) throw std::runtime_error("board too large for the bot");
        const int n = static_cast<int>(b.cells.size());
        std::map<int, int> compact;
        for (int v : b.cells)
            if (v >= 1) compact.emplace(v, static_cast<int>(compact.size()));
        value_.assign(n, -1);
        cx_.resize(n), cy_.resize(n), cz_.resize(n);
        mx_.assign(static_cast<size_t>(sy_ * sz_), 0);
        my_.assign(static_cast<size_t>(sx_ * sz_), 0);
        mz_.assign(static_cast<size_t>(sx_ * sy_), 0);
        for (int c = 0; c < n; ++c) {
            cx_[c] = c % sx_, cy_[c] = (c / sx_) % sy_, cz_[c] = c / (sx_ * sy_);
            if (b.cells[c] < 1) continue;
            value_[c] = compact.at(b.cells[c]);
            occupied_.push_back(c);
            Flip(c);
            ++remaining_;
        }
        tray_.assign(compact.size(), 0);
        tapCount_.assign(compact.size(), 0);
    }

    bool Won() const { return remaining_ == 0; }

    struct Undo {
        int cell, count, size;
    };

    Undo Take(int c) {
        const int v = value_[c];
        const Undo u{c, tray_[v], size_};
        Flip(c);
        value_[c] = -1;
        --remaining_;
        if (tray_[v] == 2) {
            tray_[v] = 0;
            size_ -= 2;
        } else {
            ++tray_[v];
            ++size_;
        }
        restoreValue_.push_back(v);
        return u;
    }

    void Restore(const Undo& u) {
        const int v = restoreValue_.back();
        restoreValue_.pop_back();
        value_[u.cell] = v;
        tray_[v] = u.count;
        size_ = u.size;
        ++remaining_;
        Flip(u.cell);
    }

    // The legal moves (those that do not fill the tray) best first under `strategy`, at most `limit`.
    void Moves(Strategy strategy, size_t limit, std::vector<int>& out) {
        tappable_.clear();
        std::fill(tapCount_.begin(), tapCount_.end(), 0);
        for (int c : occupied_)
            if (value_[c] >= 0 && Tappable(c)) {
                tappable_.push_back(c);
                ++tapCount_[value_[c]];
            }
        scored_.clear();
        if (limit == 1) {
            // Only the best move is wanted: a cube uncovers at most six others, so the score
            // without them bounds each candidate, and only those that can still win are counted.
            long floor = std::numeric_limits<long>::min();
            for (int c : tappable_) {
                const int have = tray_[value_[c]];
                if (size_ == 6 && have != 2) continue;
                floor = std::max(floor, Score(strategy, value_[c], have, 0));
            }
            long best = std::numeric_limits<long>::min();
            int bestCell = -1;
            for (int c : tappable_) {
                const int have = tray_[value_[c]];
                if (size_ == 6 && have != 2) continue;
                if (Score(strategy, value_[c], have, 6) < floor) continue;
                const long score = Score(strategy, value_[c], have, Freed(c));
                if (score > best || (score == best && c < bestCell)) best = score, bestCell = c;
            }
            out.clear();
            if (bestCell >= 0) out.push_back(bestCell);
            return;
        }
        for (int c : tappable_) {
            const int v = value_[c];
            const int have = tray_[v];
            if (size_ == 6 && have != 2) continue;  // the seventh cube without a triple loses
            scored_.push_back({Score(strategy, v, have, Freed(c)), c});
        }
        std::sort(scored_.begin(), scored_.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        out.clear();
        for (size_t i = 0; i < scored_.size() && out.size() < limit; ++i) {
            // One move per value is enough for the look-ahead: equal cubes differ only in what they uncover.
            const int c = scored_[i].second;
            if (limit > 1 && std::any_of(out.begin(), out.end(), [&](int o) { return value_[o] == value_[c]; }))
                continue;
            out.push_back(c);
        }
    }

    // The casual player's move: a triple when one is in sight; else, while two slots are free,
    // every other time a cube that pairs with one in the tray; else any tappable cube at random.
    // -1 when every move fills the tray.
    int CasualMove(Rng& rng) {
        tappable_.clear();
        scoredCells_.clear();
        for (int c : occupied_)
            if (value_[c] >= 0 && Tappable(c)) {
                tappable_.push_back(c);
                if (tray_[value_[c]] == 2) scoredCells_.push_back(c);
            }
        if (!scoredCells_.empty()) return scoredCells_[static_cast<size_t>(rng.Below(static_cast<int>(scoredCells_.size())))];
        if (size_ == 6 || tappable_.empty()) return -1;
        if (size_ <= 4 && rng.Below(2) == 0) {
            for (int c : tappable_)
                if (tray_[value_[c]] == 1) scoredCells_.push_back(c);
            if (!scoredCells_.empty())
                return scoredCells_[static_cast<size_t>(rng.Below(static_cast<int>(scoredCells_.size())))];
        }
        return tappable_[static_cast<size_t>(rng.Below(static_cast<int>(tappable_.size())))];
    }

    // Open toward direction d (0 -x, 1 +x, 2 -y, 3 +y, 4 -z, 5 +z): nothing between the cube and
    // that side of the box.
    bool OpenToward(int c, int d) const {
        const int x = cx_[c], y = cy_[c], z = cz_[c];
        const uint64_t m = d < 2 ? mx_[y + sy_ * z] : d < 4 ? my_[x + sx_ * z] : mz_[x + sx_ * y];
        const int p = d < 2 ? x : d < 4 ? y : z;
        return d % 2 == 0 ? (m & ((uint64_t{1} << p) - 1)) == 0 : (m >> (p + 1)) == 0;
    }

    // Cubes still on the board that face direction d.
    int FacingCount(int d) const {
        int n = 0;
        for (int c : occupied_) n += value_[c] >= 0 && OpenToward(c, d);
        return n;
    }

    bool Holds(int c) const { return c >= 0 && c < static_cast<int>(value_.size()) && value_[c] >= 0; }

private:
    // `f` is the number of cubes the move uncovers (0 to 6).
    long Score(Strategy strategy, int v, int have, long f) const {
        const long t = tapCount_[v];
        if (have == 2) return 1'000'000'000L + f;
        const bool sure = have + t >= 3 && size_ + 2 - have <= 6;
        switch (strategy) {
            case Strategy::Copies:
                return (sure ? 100'000'000L : 0) + (have + t) * 100'000L + have * 1000L + f;
            case Strategy::Frees:
                return f * 100'000L + (sure ? 10'000L : 0) + have * 1000L + t;
            case Strategy::Triple:
            case Strategy::Search:
            default:
                if (sure) return 100'000'000L + have * 1'000'000L + t * 1000L + f;
                return (have == 1 && size_ <= 4 ? 100'000L : 0) + f * 1000L + t;
        }
    }

    bool Tappable(int c) const {
        const int x = cx_[c], y = cy_[c], z = cz_[c];
        const auto open = [](uint64_t m, int p) { return (m & ((uint64_t{1} << p) - 1)) == 0 || (m >> (p + 1)) == 0; };
        return open(mx_[y + sy_ * z], x) || open(my_[x + sx_ * z], y) || open(mz_[x + sx_ * y], z);
    }

    void Flip(int c) {
        const int x = cx_[c], y = cy_[c], z = cz_[c];
        mx_[y + sy_ * z] ^= uint64_t{1} << x;
        my_[x + sx_ * z] ^= uint64_t{1} << y;
        mz_[x + sx_ * y] ^= uint64_t{1} << z;
    }

    int Cell(int x, int y, int z) const { return x + sx_ * (y + sy_ * z); }

    // How many cubes become tappable when `c` leaves: only its nearest neighbours on its three lines can.
    int Freed(int c) {
        const int x = cx_[c], y = cy_[c], z = cz_[c];
        int near[6];
        int count = 0;
        const auto neighbours = [&](uint64_t m, int p, auto cellAt) {
            const uint64_t below = m & ((uint64_t{1} << p) - 1);
            const uint64_t above = m >> (p + 1);
            if (below) near[count++] = cellAt(std::bit_width(below) - 1);
            if (above) near[count++] = cellAt(p + 1 + std::countr_zero(above));
        };
        neighbours(mx_[y + sy_ * z], x, [&](int i) { return Cell(i, y, z); });
        neighbours(my_[x + sx_ * z], y, [&](int i) { return Cell(x, i, z); });
        neighbours(mz_[x + sx_ * y], z, [&](int i) { return Cell(x, y, i); });
        bool before[6];
        for (int i = 0; i < count; ++i) before[i] = Tappable(near[i]);
        Flip(c);
        int freed = 0;
        for (int i = 0; i < count; ++i) freed += !before[i] && Tappable(near[i]);
        Flip(c);
        return freed;
    }

    int sx_, sy_, sz_;
    std::vector<int> value_;  // compact value per cell, -1 when empty
    std::vector<int> cx_, cy_, cz_;
    std::vector<uint64_t> mx_, my_, mz_;  // occupied cells of each line along x, y and z
    std::vector<int> occupied_;           // cells that held a cube at the start
    std::vector<int> tray_;               // cubes of each value in the tray (0, 1 or 2)
    std::vector<int> tapCount_;
    std::vector<int> tappable_;
    std::vector<std::pair<long, int>> scored_;
    std::vector<int> scoredCells_;
    std::vector<int> restoreValue_;
    int remaining_ = 0;
    int size_ = 0;  // cubes in the tray
};

bool Search(Game& game, int& budget, std::vector<std::vector<int>>& moveStack, std::vector<int>& line) {
    if (game.Won()) return true;
    if (--budget < 0) return false;
    const size_t depth = line.size();
    if (moveStack.size() <= depth) moveStack.emplace_back();
    game.Moves(Strategy::Search, 3, moveStack[depth]);
    for (size_t i = 0; i < moveStack[depth].size(); ++i) {
        const int cell = moveStack[depth][i];
        const Game::Undo u = game.Take(cell);
        line.push_back(cell);
        if (Search(game, budget, moveStack, line)) return true;
        line.pop_back();
        game.Restore(u);
        if (budget < 0) return false;
    }
    return false;
}

}  // namespace

PlayResult Play(const Board& board, Strategy strategy, int searchBudget, uint64_t seed) {
    Game game(board);
    PlayResult result;
    if (strategy == Strategy::Search) {
        std::vector<std::vector<int>> moveStack;
        int budget = searchBudget;
        result.won = Search(game, budget, moveStack, result.moves);
        return result;
    }
    Rng rng(seed);
    std::vector<int> moves;
    while (!game.Won()) {
        int cell = -1;
        if (strategy == Strategy::Casual) {
            cell = game.CasualMove(rng);
        } else {
            game.Moves(strategy, 1, moves);
            if (!moves.empty()) cell = moves[0];
        }
        if (cell < 0) return result;
        game.Take(cell);
        result.moves.push_back(cell);
    }
    result.won = true;
    return result;
}

bool PlayAny(const Board& board, std::span<const Strategy> strategies, int searchBudget, double limitSeconds) {
    for (Strategy s : strategies) {
        const PlayResult r = Play(board, s, searchBudget);
        if (r.won && (limitSeconds <= 0 || PlaySeconds(board, r.moves) <= limitSeconds)) return true;
    }
    return false;
}

double PlaySeconds(const Board& board, const std::vector<int>& moves, const Pace& pace) {
    Game game(board);
    int facing = 4;  // the z = 0 layer faces the player
    double seconds = 0;
    for (int cell : moves) {
        if (!game.Holds(cell)) throw std::runtime_error("a move takes an empty cell");
        seconds += pace.look + pace.tap;
        if (!game.OpenToward(cell, facing)) {
            seconds += pace.turn;
            for (int d = 0; d < 6; ++d)
                if (game.OpenToward(cell, d)) {
                    facing = d;
                    break;
                }
        }
        // The cube is found halfway through the side in view, on average.
        seconds += pace.perCube * 0.5 * game.FacingCount(facing);
        game.Take(cell);
    }
    return seconds;
}

}  // namespace mw::checker
