#pragma once

#include "Classes/SingleTon.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <map>
#include <string>

namespace engine {
class Armature;
class Node;
class Sprite;
} // namespace engine

// What one party day shares between scenes: the chosen guest, her hair, the item chosen per dress
// category and the one dressed-model armature that carries the look. Nothing is saved.
class GameData : public SingleTon<GameData> {
public:
    static constexpr int kModelCount = 4;
    static constexpr int kNoItem = -1;
    static constexpr const char* kDressArmatureFile = "studio/animation/dress/dress_hair.ExportJson";
    static constexpr const char* kDressArmatureName = "dress_hair";

    // The dress categories, in table order.
    static const std::array<std::string, 11> kDressCategories;
    // Default item per guest and category (kDressCategories order); kNoItem for none.
    static const std::array<std::array<int, 11>, kModelCount> kModelDefaultDress;

    virtual ~GameData();

    virtual int getModelId() const { return modelId_; }
    virtual void setModelId(int modelId) { modelId_ = modelId; }
    virtual std::string getHairName() const { return hairName_; }
    virtual void setHairName(const std::string& hairName) { hairName_ = hairName; }
    virtual engine::Sprite* getSignSprite() const { return signSprite_.get(); }
    // Holds the new sprite and lets the old one go.
    virtual void setSignSprite(engine::Sprite* sprite);
    virtual engine::Armature* getGameArmature() const { return gameArmature_.get(); }
    // Holds the new armature and lets the old one go.
    virtual void setGameArmature(engine::Armature* armature);

    // Builds the dressed model of the current guest with her default look, once.
    void initGameArmature();
    // Moves the armature into the node.
    void showArmatureInNode(engine::Node* node);
    void setDressTypeIndex(const std::string& category, long index);
    // kNoItem when the category has no entry.
    long getDressTypeIndex(const std::string& category) const;
    // A new day: guest 0, no items, no armature, no sign sprite; the hair name stays.
    void clearAllData();
    void initAllDatas() {}

private:
    friend class engine::Singleton<GameData>;
    GameData();

    void dressCategory(const std::string& category, int item);

    int modelId_ = 0;
    std::string hairName_ = "1";
    engine::RefPtr<engine::Sprite> signSprite_;
    std::map<std::string, long> dressTypeIndex_;
    engine::RefPtr<engine::Armature> gameArmature_;
};
