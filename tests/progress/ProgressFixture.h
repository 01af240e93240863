// A play scene reduced to the progress store: a real preference store in a fresh temporary folder
// and one Data object, started by one frame. Launch() again on the same folder is the next launch.
#pragma once

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/PrefIntArray.h"
#include "platform/prefs/PrefStore.h"
#include "progress/Data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

namespace mw::test {

class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() {
        std::string pattern = testing::TempDir() + "mw-progress-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        OpenStore();
    }
    ~ProgressFixture() override {
        scene_.reset();
        store_.reset();
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }

    // The store as a fresh process would open it, before any scene.
    PrefStore& OpenStore() {
        scene_.reset();
        store_.reset();
        store_ = PrefStore::Open(folder_);
        EXPECT_TRUE(store_->IsPersistent());
        return *store_;
    }

    // A new launch: the store reopened from its file, a new scene, a Data started in it.
    Data& Launch(int puzzleNum = 0) {
        OpenStore();
        scene_ = std::make_unique<Scene>();
        scene_->SetPrefs(store_.get());
        data_ = scene_->CreateObject("Data")->AddComponent<Data>();
        data_->puzzleNum = puzzleNum;
        scene_->Frame(1.0f / 60);
        return *data_;
    }

    PrefStore& store() { return *store_; }
    Scene& scene() { return *scene_; }
    std::vector<int> StoredArray(const std::string& key) { return PrefIntArray::GetIntArray(*store_, key); }

    static std::vector<int> Ids(int first, int last) {
        std::vector<int> ids(static_cast<size_t>(last >= first ? last - first + 1 : 0));
        std::iota(ids.begin(), ids.end(), first);
        return ids;
    }
    static std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<PrefStore> store_;
    std::unique_ptr<Scene> scene_;
    Data* data_ = nullptr;
};

}  // namespace mw::test
