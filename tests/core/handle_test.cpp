// Handles and destroy watches: a reference that reads null once its behaviour is gone, whichever end
// goes first and however it goes (destroyed in a frame, with its parent, with the scene).
#include "platform/core/DestroyWatch.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mw {
namespace {

class Listener {
public:
    virtual void Heard() = 0;

protected:
    ~Listener() = default;
};

// A behaviour that implements an interface besides Behaviour, as the gameplay controller does.
class Ear : public Behaviour, public Listener {
public:
    void Heard() override { ++heard; }
    int heard = 0;
};

// Holds a plain pointer to another object, and reads the handle to it in its own OnDestroy.
class Holder : public Behaviour {
public:
    Ear* plain = nullptr;
    Handle<Ear> ear;
    std::vector<std::string>* journal = nullptr;
    void OnDestroy() override {
        if (journal != nullptr) journal->push_back(ear != nullptr ? "ear alive" : "ear gone");
    }
};

struct HandleTest : ::testing::Test {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
    Ear* MakeEar(const std::string& name = "ear", Transform* parent = nullptr) {
        return scene->CreateObject(name, parent)->AddComponent<Ear>();
    }
    void Frame() { scene->Frame(1.0f / 60); }
};

TEST_F(HandleTest, ReadsItsTargetUntilTheEndOfTheFrameItIsDestroyedIn) {
    Ear* ear = MakeEar();
    const Handle<Ear> h = ear;
    const Handle<Listener> asListener = ear;  // through the interface it implements
    const Handle<const Ear> copy = h;
    scene->FlushNewBehaviours();
    EXPECT_EQ(h.get(), ear);
    EXPECT_EQ(asListener.get(), static_cast<Listener*>(ear));
    EXPECT_TRUE(copy);
    asListener->Heard();
    EXPECT_EQ(ear->heard, 1);

    scene->Destroy(ear->gameObject());
    // Marked, not yet destroyed: still there for the rest of this frame.
    EXPECT_EQ(h.get(), ear);
    Frame();
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(asListener, nullptr);
    EXPECT_FALSE(copy);
}

TEST_F(HandleTest, NullHandlesAndResetReadNull) {
    Handle<Ear> none;
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(Handle<Ear>(static_cast<Ear*>(nullptr)), nullptr);
    Ear* ear = MakeEar();
    Handle<Ear> h = ear;
    h.reset();
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(Handle<Ear>(ear), ear);
}

TEST_F(HandleTest, GoesNullWithItsParentAndWithTheSceneAndOutlivesBoth) {
    SceneObject* parent = scene->CreateObject("parent");
    Ear* child = MakeEar("child", parent->transform());
    Ear* other = MakeEar("other");
    auto* holder = scene->CreateObject("holder")->AddComponent<Holder>();
    std::vector<std::string> journal;
    holder->journal = &journal;
    holder->ear = other;
    const Handle<Ear> toChild = child;
    const Handle<Ear> toOther = other;
    scene->FlushNewBehaviours();

    scene->Destroy(parent);
    Frame();
    EXPECT_EQ(toChild, nullptr);
    EXPECT_EQ(toOther, other);

    // The scene's teardown ends every lifeline in creation order: the holder, made after its target,
    // finds it gone in its OnDestroy; a handle kept past the scene reads null.
    scene.reset();
    EXPECT_EQ(toOther, nullptr);
    EXPECT_EQ(journal, std::vector<std::string>{"ear gone"});
}

TEST_F(HandleTest, AWatchClearsThePlainPointerWhicheverEndGoesFirst) {
    struct Case {
        const char* what;
        bool holderFirst;
        bool pointsElsewhere;
    };
    for (const Case c : {Case{"target goes", false, false}, Case{"holder goes first", true, false},
                         Case{"field moved on", false, true}}) {
        SCOPED_TRACE(c.what);
        scene = std::make_unique<Scene>();
        Ear* target = MakeEar("target");
        Ear* elsewhere = MakeEar("elsewhere");
        auto* holder = scene->CreateObject("holder")->AddComponent<Holder>();
        holder->plain = target;
        ClearWhenGone(*holder, holder->plain);
        if (c.pointsElsewhere) holder->plain = elsewhere;
        scene->FlushNewBehaviours();
        const Handle<Holder> holderAlive = holder;

        if (c.holderFirst) {
            scene->Destroy(holder->gameObject());
            Frame();
        }
        // The watch runs in the target's destruction; with the holder gone it must not touch it
        // (the sanitizer build would see the write into freed memory).
        scene->Destroy(target->gameObject());
        Frame();
        if (c.holderFirst) {
            EXPECT_EQ(holderAlive, nullptr);
            continue;
        }
        EXPECT_EQ(holder->plain, c.pointsElsewhere ? elsewhere : nullptr);
    }
}

}  // namespace
}  // namespace mw
