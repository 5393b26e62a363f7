#pragma once
// The stage for the picnic scenes: the share stage (headless director, fitted screen, assets,
// fresh writable directory, recording device, dialogs) plus the picnic's data: the things
// packed in the other-things scene go to the controller and the data store reads its files
// again, as the other-things scene's next does. A food position file of the test's own can
// stand in for the packaged one.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "ShareBarStage.h"
#include "data/DataManager.h"
#include "nodes/Sprite.h"
#include "render/TextureCache.h"
#include "shell/GameController.h"
#include "support/FileUtils.h"

namespace picnic {

class PicnicStage : public sharetest::ShareStage {
protected:
    void SetUp() override {
        ShareStage::SetUp();
        GameController::getInstance()->clearTakenItems();
        DataManager::getInstance()->readAlldatas();
    }

    void TearDown() override {
        GameController::getInstance()->clearTakenItems();
        DataManager::getInstance()->readAlldatas();
        ShareStage::TearDown();
    }

    /// The things packed in the other-things scene, then its next's reading of the data.
    static void pack(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            ThingsDataItem thing;
            thing.name = name;
            GameController::getInstance()->pushItemIn(thing);
        }
        DataManager::getInstance()->readAlldatas();
    }

    /// The data store reads `foodPositions` as its food position file (the other things as
    /// packaged); the pictures still come from the game's assets.
    void readFoodPositions(const std::string& foodPositions) {
        auto* files = lark::FileUtils::instance();
        std::string assets = files->resourceRoot();
        std::string root = writable_ + "data-root";
        files->createDirectory(root);
        files->createDirectory(root + "/configs");
        std::ofstream(root + "/configs/foodpositionConfig.json") << foodPositions;
        std::ofstream(root + "/configs/otherthingsConfigs.json")
            << files->getString(assets + "/configs/otherthingsConfigs.json");
        files->setResourceRoot(root);
        DataManager::getInstance()->readAlldatas();
        files->setResourceRoot(assets);
    }

    /// The running scene's layer as a T, or null.
    template <typename T>
    static T* runningAs() {
        lark::Scene* s = running();
        if (!s || s->children().empty()) return nullptr;
        return dynamic_cast<T*>(s->children().front());
    }

    /// The sprite shows the whole picture of `file`.
    static bool shows(const lark::Node* node, const std::string& file) {
        auto* sprite = dynamic_cast<const lark::Sprite*>(node);
        lark::Texture2D* texture = lark::TextureCache::instance()->addImage(file);
        return sprite && texture && sprite->texture() == texture;
    }

    /// How many times the effect was played so far.
    int played(const std::string& file) const {
        std::vector<std::string> sounds = traced("sound");
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), file));
    }
};

}  // namespace picnic
