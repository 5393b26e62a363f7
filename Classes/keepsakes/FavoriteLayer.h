#pragma once
// The favorites gallery: the kept photos side by side, one page each, in a horizontal
// DSScrollView; after every fling the nearest page snaps to the middle of the screen.
//
// Pages are 530 x 378 points, 80 apart (a pitch of 610); page i stands at x 610 i + 265 in
// the strip. The strip rests on a page after every touch: a flick turns one page at most,
// a slow drag turns once it has moved half a page, anything less returns to the page. Only
// the pages next to the middle one hold their photo, read reduced to page size, so a folder
// of any size or count costs a few pages of memory. The base offset is the content offset that puts the first page in the middle;
// page p is in the middle at base offset − 610 p. The delete button sits on the top-right
// corner of the middle page and has the tag 11112 + p of the page last snapped to, so it
// always removes that page's favorite (p is also the favorite's index in the store's list).
// Deleting asks first, then removes the favorite through FavManager and rebuilds the
// gallery from the first page. A photo that cannot be read leaves an empty page that still
// counts. With no favorites there is no strip and the delete button stays hidden.
//
// The gallery is pushed over the main menu (GameController::runFavorite) and leaves by
// popping its scene: the previous button and the back key (no confirmation here).
//
// Owns its nodes as children and retains the store's favorites array it shows; the page list
// only points to pages owned by the strip.
//
//     GameController::getInstance()->runFavorite();   // pushes FavoriteLayer::scene()
#include <vector>

#include "base/Geometry.h"
#include "shell/AlertViewDelegate.h"
#include "shell/GameLayerBase.h"
#include "utils/DSScrollView.h"

namespace lark {
class Array;
class MenuItemSprite;
class Node;
class Ref;
class Scene;
}  // namespace lark
class SMMenu;

/// One page of the gallery and the number of the favorite it shows.
struct SpriteWithTag {
    lark::Node* sprite;   // owned by the strip's container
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
    static constexpr const char* kDeleteText = "Are you sure you want to delete your picture ?";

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
    /// The page the strip last came to rest on.
    int getRestPage() const { return m_restPage; }

    DSScrollView* getScrollView() const { return m_pScrollView; }
    const std::vector<SpriteWithTag>& getPages() const { return m_pages; }
    float getBaseOffset() const { return m_baseOffset; }
    lark::Rect getMiddleRect() const { return m_middleRect; }
    lark::MenuItemSprite* getDeleteButton() const { return m_pDelete; }
    lark::MenuItemSprite* getPreviousButton() const { return m_pPrevious; }

private:
    void showDeleteButton(float delay);
    void decodePhotosAround(int middle);
    void leave();

    DSScrollView* m_pScrollView = nullptr;   // a child while there are favorites
    std::vector<SpriteWithTag> m_pages;
    float m_baseOffset = 0;
    lark::Rect m_middleRect;
    lark::MenuItemSprite* m_pDelete = nullptr;
    lark::MenuItemSprite* m_pPrevious = nullptr;
    SMMenu* m_pMenu = nullptr;
    lark::Array* m_pFavs = nullptr;   // retained
    int m_favCount = 0;
    int m_restPage = 0;
    float m_flickSpeed = 0;      // the dragging finger's last movement
    int m_decodedAround = -1;    // the page whose neighbours hold photos
    bool m_bLeaving = false;
};
