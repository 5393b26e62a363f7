#pragma once
// The favorites gallery: the kept photos side by side, one page each, in a horizontal
// DSScrollView; every gesture ends with a page in the middle of the screen.
//
// Pages are 530 x 378 points, 80 apart (a pitch of 610); page i stands at x 610 i + 265 in
// the strip. The base offset is the content offset that puts the first page in the middle;
// page p is in the middle at base offset − 610 p. On opening, the first page slides to the
// middle in 0.5 s from at most one pitch to its left, however many pages follow it. The strip does not glide: as the finger
// lifts it snaps to the page the gesture turns to (pageToTurnTo: a flick turns one page at
// most, a slow drag turns once it has moved half a page, anything less returns to the page),
// so the delete button comes back the same 0.4 s after every gesture, on every page.
//
// Photos are decoded only around the page where the strip comes to rest (the rest page and
// two on either side), on the engine's background worker, reduced to page size; the pages
// a slide passes stay empty, and the cost of opening the gallery does not grow with the
// number of photos. A photo arrives on its page when its decoding is done; one that cannot
// be read (not a regular file, over the pixel budget, no picture) leaves an empty page that
// still counts for the layout, the snapping and the delete button's index.
//
// The delete button sits on the top-right corner of the middle page and has the tag
// 11112 + p of the page last snapped to, so it always removes that page's favorite (p is also
// the favorite's index in the store's list). Deleting asks first, then removes the favorite
// through FavManager and rebuilds the gallery from the first page; a deletion that fails
// leaves the photo and says so (kDeleteFailedText). With no favorites there is no strip,
// the delete button stays hidden, and a picture says "no photos yet" without words: an empty
// frame with the favorite button in it, arrows leading to that button on a share bar in the
// top-right corner, where the dish scenes have it.
//
// The gallery is pushed over the main menu (GameController::runFavorite) and leaves by
// popping its scene: the previous button and the back key (no confirmation here).
//
// Owns its nodes as children and retains the store's favorites array it shows and its pages
// (the strip holds only those near the rest page). A decoding still under way when the gallery goes
// finds it gone and drops its picture.
//
//     GameController::getInstance()->runFavorite();   // pushes FavoriteLayer::scene()
#include <cstdint>
#include <memory>
#include <vector>

#include <string>

#include "base/Geometry.h"
#include "shell/AlertViewDelegate.h"
#include "shell/GameLayerBase.h"
#include "utils/DSScrollView.h"

namespace lark {
class Array;
class Image;
class MenuItemSprite;
class Node;
class Ref;
class Scene;
}  // namespace lark
class SMMenu;

/// One page of the gallery and the number of the favorite it shows.
struct SpriteWithTag {
    lark::Node* sprite;   // retained by the gallery; in the strip's container near the rest page
    int tag;
};

class FavoriteLayer : public GameLayerBase, public DSScrollViewDelegate, public AlertViewDelegate {
public:
    static constexpr float kPageWidth = 530;
    static constexpr float kPageHeight = 378;
    static constexpr float kPageGap = 80;
    static constexpr float kPagePitch = kPageWidth + kPageGap;
    static constexpr int kPreviousTag = 11111;
    static constexpr int kDeleteTag = 11112;   // + the index of the middle page
    static constexpr int kDeleteFailedTag = 11110;
    /// Pages this near the rest page hold their photo.
    static constexpr int kDecodedNeighbours = 2;
    static constexpr const char* kDeleteText = "Are you sure you want to delete your picture ?";
    static constexpr const char* kDeleteFailedText = "This picture could not be removed. It is still kept.";

    /// Every picture the scene shows, from its first frame to its last, for the controller to
    /// keep ahead (GameController.h): the scene that comes finds them decoded and uploaded.
    static std::vector<std::string> pictures();
    static lark::Scene* scene();
    static FavoriteLayer* create();
    ~FavoriteLayer() override;
    bool init() override;

    void onEnterTransitionDidFinish() override;

    /// Rebuilds the pages from the favorites store and brings the first one to the middle.
    void reloadDatas();
    void onBtnClicked(lark::Ref* sender);
    void alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) override;
    void scrollViewDidScroll(DSScrollView* view) override;
    void scrollViewDidZoom(DSScrollView* view) override;
    void scrollViewDidScrollEnd(DSScrollView* view) override;
    void keyBackClicked() override;

    /// The page to snap to for a content offset: half-way snaps to the page farther from the
    /// first; beyond the first page gives the first, beyond the last the last.
    static int pageToSnapTo(float contentOffsetX, float baseOffset, int pageCount);
    /// The page a gesture ends on, from the page it started on: one further when the strip
    /// moved half a page or more that way, or when the finger left it with a flick that way
    /// (`releaseSpeed`, points per move, negative towards the later pages); within the pages.
    static int pageToTurnTo(float contentOffsetX, float baseOffset, int restPage, float releaseSpeed,
                            int pageCount);
    /// The page the strip last came to rest on (or is snapping to).
    int getRestPage() const { return m_restPage; }
    /// Photos asked of the worker since the gallery was built.
    int getDecodesAsked() const { return m_decodesAsked; }

    DSScrollView* getScrollView() const { return m_pScrollView; }
    const std::vector<SpriteWithTag>& getPages() const { return m_pages; }
    float getBaseOffset() const { return m_baseOffset; }
    lark::Rect getMiddleRect() const { return m_middleRect; }
    lark::MenuItemSprite* getDeleteButton() const { return m_pDelete; }
    lark::MenuItemSprite* getPreviousButton() const { return m_pPrevious; }
    /// The "no photos yet" picture; shown only while there are no favorites.
    lark::Node* getEmptyPicture() const { return m_pEmpty; }

private:
    enum class Photo : uint8_t { None, Asked, Done };

    void showDeleteButton(float delay);
    void releasePages();
    void restOn(int page);
    void askForPhoto(int page);
    void photoArrived(int page, unsigned generation, lark::Image* image);
    void buildEmptyPicture();
    void leave();

    DSScrollView* m_pScrollView = nullptr;   // a child while there are favorites
    lark::Node* m_strip = nullptr;           // its container
    std::vector<SpriteWithTag> m_pages;      // retained
    std::vector<Photo> m_photos;             // per page
    float m_baseOffset = 0;
    lark::Rect m_middleRect;
    lark::MenuItemSprite* m_pDelete = nullptr;
    lark::MenuItemSprite* m_pPrevious = nullptr;
    SMMenu* m_pMenu = nullptr;
    lark::Node* m_pEmpty = nullptr;          // a child
    lark::Array* m_pFavs = nullptr;          // retained
    int m_favCount = 0;
    int m_restPage = 0;
    float m_flickSpeed = 0;                  // the dragging finger's last movement
    unsigned m_generation = 0;               // pages rebuilt since creation
    int m_decodesAsked = 0;
    bool m_bLeaving = false;
    // Decodings hold it weakly: once the gallery is gone they drop what they bring.
    std::shared_ptr<FavoriteLayer*> m_alive = std::make_shared<FavoriteLayer*>(this);
};
