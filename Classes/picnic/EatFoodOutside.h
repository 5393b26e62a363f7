#pragma once
// Eating outside: the child feeds and dresses a character on the picnic cloth.
//
// The character chews all the time (two pictures in turn). Around it lie the foods, drinks and
// baby things that were taken along, each a button: a food flies into the mouth and shrinks
// away, then pops back onto the cloth with a smile; a drink is poured into the cup (only into
// an empty one) and the cup, pressed, is drunk; the napkin wipes the mouth; the feeding
// bottle, the soother and the rattle are held at the character until the next press puts them
// back. One thing acts at a time: from a press until its action is over both menus are off.
// A press on a button that is still moving (popping back, say) is ignored. The clothes table
// on the left scrolls its twenty cloth icons into view; a touch on one tints it for a moment
// and dresses the character. Next leads to playing outside; the share bar takes the photos.
//
// Things not taken along are not on the cloth: `checkIsExist` asks the data store's records
// (then the controller's taken list). Without cups there are no drinks and no cup.
//
// Ownership: the layer owns every node (children), the table's cells through the table, and
// its share bar. Buttons are found by their tag in the menus, so a removed one is never
// reached; the item in use is only remembered by its tag.
//
//     GameController::getInstance()->runEatFoodOutside();   // from the picnic basket
#include <string>
#include <vector>

#include "data/DataItems.h"
#include "keepsakes/ShareScene.h"
#include "shell/GameLayerBase.h"
#include "utils/IdleHint.h"
#include "ui/TableView.h"

class SMMenu;
namespace lark {
class MenuItemSprite;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace lark

/// A cell of the clothes table: an engine cell that draws only its children.
class CustomTableViewCell : public lark::TableViewCell {
public:
    static CustomTableViewCell* create();
};

class EatFoodOutside : public GameLayerBase,
                       public lark::TableViewDataSource,
                       public lark::TableViewDelegate,
                       public ShareScene {
public:
    enum Tag {
        kColaTag = 141,
        kWaterTag = 142,
        kNapkinTag = 143,
        kFeedingBottleTag = 144,
        kGrapeTag = 145,
        kHamburgerTag = 146,
        kHotdogTag = 147,
        kSpoonTag = 148,
        kStrawberryBowlTag = 149,
        kSootherTag = 150,
        kToyTag = 151,
        kCupTag = 152,
        kClothItemTag = 153,
        kNextTag = 154,
    };
    static constexpr int kShareMenuZ = 100;
    static constexpr int kMainMenuZ = 6;
    static constexpr int kDrinksMenuZ = 3;
    static constexpr unsigned kClothes = 20;
    static constexpr float kCellWidth = 84;
    static constexpr float kCellHeight = 122;
    static constexpr float kTableHeight = 575;

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static EatFoodOutside* create();
    EatFoodOutside();
    bool init() override;

    void onEnterTransitionDidFinish() override;

    // Table data source and delegate.
    unsigned numberOfCellsInTableView(lark::TableView* table) override;
    lark::Size cellSizeForTable(lark::TableView* table) override;
    lark::TableViewCell* tableCellAtIndex(lark::TableView* table, unsigned index) override;
    void tableCellTouched(lark::TableView* table, lark::TableViewCell* cell) override;
    void scrollViewDidScroll(lark::ScrollView*) override {}
    void scrollViewDidZoom(lark::ScrollView*) override {}

    void onBtnClicked(lark::Ref* sender);
    /// The end of a thing's action: the thing (if any) shows again, and both menus answer.
    void setMenuenabled(lark::Node* item);
    void setCurrentSelectMenuItem(lark::MenuItemSprite* item);
    void changeCupImageByCString(const char* name);
    void changeColor(lark::Node* sprite);
    void modelAddAction(lark::Sprite* sprite);
    void tableViewplayAnimation();
    void runForeverAnimation(lark::Node* node);
    /// Whether the thing of that picture was taken along.
    bool checkIsExist(const std::string& name) const;
    void readDataFromJson();
    void nextBtnClicked(lark::Ref* sender);
    void addwaterEffect();
    void playEatEffect();
    void playdrinkMusic();
    void changeCupSpriteforempty() {}

    // The share bar's photos.
    lark::RenderTexture* takePhotoForAlumb() { return shareBar().takePhotoForAlumb(); }
    bool takePhotoForFav() { return shareBar().takePhotoForFav(); }

    // What a test or a curious reader looks at.
    /// The button of that tag still on the cloth (in either menu), or null.
    lark::MenuItemSprite* button(int tag) const;
    lark::Sprite* getCategoryFrame() const { return m_pFrame; }
    lark::TableView* getTable() const { return m_pTable; }
    lark::Sprite* getCharacter() const { return m_pModel; }
    lark::Sprite* getClothes() const { return m_pClothes; }
    lark::Sprite* getBottlePicture() const { return m_pBottlePicture; }
    SMMenu* getMainMenu() const { return m_pMainMenu; }
    SMMenu* getDrinksMenu() const { return m_pDrinksMenu; }
    lark::MenuItemSprite* getNextButton() const { return m_pNext; }
    SMMenu* getShareMenu() const { return shareMenu(); }
    ShareBar& getShareBar() { return shareBar(); }
    /// The tag of the thing held at the character, or 0.
    int getItemInUse() const { return m_inUseTag; }
    bool isDrinkInCup() const { return m_bDrinkInCup; }
    /// Where things go into the character's mouth.
    static lark::Vec2 mouthPoint();

private:
    void buildButtons();
    /// Takes the button off the cloth with its actions.
    void removeButton(int tag);
    /// The thing held at the character goes back to its place.
    void putBackItemInUse();
    void pour(lark::MenuItemSprite* bottle, int tag);
    void feed(lark::MenuItemSprite* food, const char* image);
    void wipe(lark::MenuItemSprite* napkin);
    void giveBottle(lark::MenuItemSprite* bottle);
    void giveSoother(lark::MenuItemSprite* soother);
    void giveToy(lark::MenuItemSprite* toy);
    void drink(lark::MenuItemSprite* cup);
    void menusEnabled(bool enabled);
    /// The idle hint's move: a tap on a thing on the cloth not tried yet (foods first), then on
    /// next.
    IdleHint::Move nextMove() const;
    /// A sprite of the picture standing where the button stands, added at the z-order.
    lark::Sprite* standIn(const char* image, lark::Node* button, int z, int tag = -1);

    std::vector<ItemsInfo> m_items;
    lark::Sprite* m_pFrame = nullptr;           // children of the layer
    lark::TableView* m_pTable = nullptr;        // a child of the frame
    lark::Sprite* m_pModel = nullptr;
    lark::Sprite* m_pClothes = nullptr;
    lark::Sprite* m_pBottlePicture = nullptr;   // null when the bottles stayed home
    SMMenu* m_pMainMenu = nullptr;
    SMMenu* m_pDrinksMenu = nullptr;            // null when the cups stayed home
    lark::MenuItemSprite* m_pNext = nullptr;    // in its own menu
    int m_inUseTag = 0;
    bool m_bDrinkInCup = false;
    std::vector<int> m_tried;                   // tags pressed at least once
    bool m_bEnteredOnce = false;
    bool m_bLeaving = false;
};
