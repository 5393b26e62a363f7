#include "keepsakes/FavoriteLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Log.h"
#include "keepsakes/AlumnAdapter.h"
#include "keepsakes/FavManager.h"
#include "keepsakes/ShareBar.h"
#include "nodes/Sprite.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_shop_iPad.jpg";
const char* const kDeleteImage = "myfav/myfav_btn_delete.png";
const char* const kPreviousImage = "ui/btn_previous.png";

constexpr int kStripZOrder = 1;
constexpr int kPhotoZOrder = 1;
constexpr int kMenuZOrder = 10;
constexpr int kTwoButtons = 2;
constexpr float kStripDrop = 40;           // the strip stands this much below the centre
constexpr float kDeleteInset = 20;         // from the middle page's top-right corner
const lark::Vec2 kPreviousInset(10, -15);  // from the screen's top-left corner

// Paging: a flick turns one page at most; a slow drag turns once it has moved the strip by
// half a page. Only the pages this near the one in the middle hold their decoded photo.
constexpr float kTurnDistance = FavoriteLayer::kPageWidth * 0.5f;
constexpr float kFlickSpeed = 8;           // points per move event of the finger
constexpr int kDecodedNeighbours = 2;
constexpr int kDeleteFailedTag = 11110;

constexpr float kFirstPageSeconds = 0.5f;  // the strip's slide to the first page
constexpr float kSnapSeconds = 0.2f;
constexpr float kDeleteDelayOnEntry = 1.0f;
constexpr float kDeleteDelayOnReload = 0.5f;
constexpr float kDeleteDelayOnSnap = 0.2f;
constexpr float kDeleteGrowSeconds = 0.2f;
constexpr float kDeleteSettleSeconds = 0.1f;
constexpr float kDeleteGrowScale = 1.1f;

// The photo of a favorite on a sprite, or null when the photo cannot be read.
lark::Sprite* photoOf(FavItem* item) {
    lark::Image* image = item->getImage(int(FavoriteLayer::kPageWidth), int(FavoriteLayer::kPageHeight));
    if (!image) return nullptr;
    auto* texture = new lark::Texture2D();
    lark::Sprite* photo = texture->initWithImage(*image) ? lark::Sprite::createWithTexture(texture) : nullptr;
    texture->release();
    if (!photo) {
        lark::log("the favorite %s could not be shown", item->getName().c_str());
        return nullptr;
    }
    // Photos are taken at page size; one of another size still keeps to its page.
    lark::Size size = photo->contentSize();
    if (size.width > FavoriteLayer::kPageWidth || size.height > FavoriteLayer::kPageHeight)
        photo->setScale(std::min(FavoriteLayer::kPageWidth / size.width,
                                 FavoriteLayer::kPageHeight / size.height));
    return photo;
}

}  // namespace

// --- building -----------------------------------------------------------------------------

lark::Scene* FavoriteLayer::scene() { return sceneOf(create()); }

FavoriteLayer* FavoriteLayer::create() { return lark::createAutoreleased<FavoriteLayer>(); }

FavoriteLayer::~FavoriteLayer() {
    if (m_pFavs) m_pFavs->release();
}

bool FavoriteLayer::init() {
    if (!initWithBgFileName(kBackground, false)) return false;
    setName("FavoriteLayer");
    m_pBg->setAnchorPoint({0, 1});
    m_pBg->setPosition(KelVisibleRect::getPointOfSceneLeftUp());

    reloadDatas();

    m_pDelete = NodeHelper::menuItemSprite(kDeleteImage);
    m_pDelete->setPosition(m_middleRect.maxX() - kDeleteInset, m_middleRect.maxY() - kDeleteInset);
    m_pDelete->setTarget(this, &FavoriteLayer::onBtnClicked);
    m_pDelete->setTag(kDeleteTag);
    m_pDelete->setScale(0);

    m_pPrevious = NodeHelper::menuItemSprite(kPreviousImage);
    m_pPrevious->setTag(kPreviousTag);
    m_pPrevious->setTarget(this, &FavoriteLayer::onBtnClicked);
    lark::Size previous = m_pPrevious->contentSize();
    m_pPrevious->setPosition(KelVisibleRect::getPointOfSceneLeftUp() +
                             lark::Vec2(previous.width * 0.5f + kPreviousInset.x,
                                        kPreviousInset.y - previous.height * 0.5f));

    m_pMenu = SMMenu::create(m_pDelete, m_pPrevious, nullptr);
    m_pMenu->setPosition(0, 0);
    addChild(m_pMenu, kMenuZOrder);
    return true;
}

void FavoriteLayer::onEnterTransitionDidFinish() {
    GameLayerBase::onEnterTransitionDidFinish();
    if (!m_pages.empty()) showDeleteButton(kDeleteDelayOnEntry);
}

void FavoriteLayer::showDeleteButton(float delay) {
    m_pDelete->stopAllActions();
    m_pDelete->runAction(lark::Sequence::create({
        lark::DelayTime::create(delay),
        lark::ScaleTo::create(kDeleteGrowSeconds, kDeleteGrowScale),
        lark::ScaleTo::create(kDeleteSettleSeconds, 1.0f),
    }));
}

void FavoriteLayer::reloadDatas() {
    if (m_pFavs) m_pFavs->release();
    m_pages.clear();
    m_pFavs = FavManager::getInstance()->getAllFavs();
    m_pFavs->retain();

    if (m_pFavs->empty()) {
        m_favCount = 0;
        if (m_pScrollView) m_pScrollView->removeFromParentAndCleanup(true);
        m_pScrollView = nullptr;
        return;
    }

    m_favCount = int(m_pFavs->count());
    lark::log("the FavNumber count is %d", m_favCount);
    if (m_pScrollView) m_pScrollView->removeFromParentAndCleanup(true);
    auto* director = lark::Director::instance();
    lark::Vec2 origin = director->visibleOrigin();
    lark::Size visible = director->visibleSize();
    m_pScrollView = DSScrollView::create(visible, nullptr);
    lark::Layer* strip = lark::Layer::create();

    for (int i = 0; i < m_favCount; ++i) {
        auto* item = static_cast<FavItem*>(m_pFavs->objectAtIndex(size_t(i)));
        lark::Node* page = lark::Node::create();
        page->setAnchorPoint({0.5f, 0.5f});
        page->setContentSize({kPageWidth, kPageHeight});
        page->setPosition(kPageGap * i + (i + 0.5f) * kPageWidth, visible.height * 0.5f);
        strip->addChild(page);
        m_pages.push_back({page, item->getTag()});
    }

    lark::Size stripSize(m_favCount * kPagePitch - kPageGap, visible.height);
    strip->setContentSize(stripSize);
    strip->setAnchorPoint({0, 0});
    strip->setPosition(0, 0);

    float spare = visible.width - m_favCount * kPageWidth - (m_favCount - 1) * kPageGap;
    lark::log("the dalt width is %.2f", spare);
    lark::Vec2 centre = KelVisibleRect::getCenterOfScene();
    float stripY = centre.y - visible.height * 0.5f - kStripDrop;
    if (spare > 0) {
        m_pScrollView->setPosition(origin.x, stripY);
    } else {
        // Wider than the screen: the view spans every page, centred on the screen.
        m_pScrollView->setPosition(origin.x + spare * 0.5f, stripY);
        m_pScrollView->setViewSize(stripSize);
    }

    m_pScrollView->setContentSize(stripSize);
    m_pScrollView->setContainer(strip);
    m_pScrollView->setContentOffset({0, 0}, false);
    m_pScrollView->setTouchEnabled(true);
    m_pScrollView->setDelegate(this);
    m_pScrollView->setDirection(DSScrollViewDirectionHorizontal);
    m_pScrollView->setAnchorPoint({0.5f, 0.5f});
    addChild(m_pScrollView, kStripZOrder);
    lark::log("the containlayer contentsize is %.2f ,%.2f", m_pScrollView->getContentSize().width,
              m_pScrollView->getContentSize().height);

    lark::Node* first = m_pages.front().sprite;
    lark::Vec2 firstCentre = strip->convertToWorldSpace(first->position());
    m_baseOffset = origin.x + visible.width * 0.5f - firstCentre.x;

    first->setZOrder(m_favCount);
    for (int k = 1; k < m_favCount; ++k) m_pages[size_t(k)].sprite->setZOrder(m_favCount - k - 1);

    lark::Vec2 corner = strip->convertToWorldSpace(first->boundingBox().origin);
    m_middleRect = lark::Rect(corner.x + m_baseOffset, corner.y, kPageWidth, kPageHeight);
    lark::log("the goal is %.2f, %.2f", origin.x + visible.width * 0.5f, firstCentre.y);

    m_restPage = 0;
    m_flickSpeed = 0;
    m_decodedAround = -1;
    decodePhotosAround(0);
    m_pScrollView->setContentOffsetInDuration({m_baseOffset, 0}, kFirstPageSeconds);

    if (m_pDelete) {
        showDeleteButton(kDeleteDelayOnReload);
        m_pDelete->setTag(kDeleteTag);
    }
}

// --- paging -------------------------------------------------------------------------------

int FavoriteLayer::pageToSnapTo(float contentOffsetX, float baseOffset, int pageCount) {
    float v = (contentOffsetX - baseOffset) / kPagePitch;
    int k = int(std::fabs(v) + 0.5f);
    if (v > 0 || pageCount <= 0) return 0;
    return std::min(k, pageCount - 1);
}

int FavoriteLayer::pageToTurnTo(float contentOffsetX, float baseOffset, int restPage,
                                float releaseSpeed, int pageCount) {
    if (pageCount <= 0) return 0;
    // Positive travel: the strip moved left, towards the later pages.
    float travel = baseOffset - kPagePitch * restPage - contentOffsetX;
    int turn = travel >= kTurnDistance ? 1 : travel <= -kTurnDistance ? -1 : 0;
    if (std::fabs(releaseSpeed) >= kFlickSpeed) {
        int flick = releaseSpeed < 0 ? 1 : -1;
        // A flick back from past half a page returns to the page it left.
        turn = turn == -flick ? 0 : flick;
    }
    return std::max(0, std::min(restPage + turn, pageCount - 1));
}

void FavoriteLayer::decodePhotosAround(int middle) {
    if (middle == m_decodedAround) return;
    m_decodedAround = middle;
    for (int i = 0; i < int(m_pages.size()); ++i) {
        lark::Node* page = m_pages[size_t(i)].sprite;
        bool near = std::abs(i - middle) <= kDecodedNeighbours;
        if (!near) {
            if (page->childrenCount() > 0) page->removeAllChildrenWithCleanup(true);
            continue;
        }
        if (page->childrenCount() > 0) continue;
        auto* item = static_cast<FavItem*>(m_pFavs->objectAtIndex(size_t(i)));
        if (lark::Sprite* photo = photoOf(item)) {
            photo->setPosition(kPageWidth * 0.5f, kPageHeight * 0.5f);
            page->addChild(photo, kPhotoZOrder);
        }
    }
}

void FavoriteLayer::scrollViewDidScroll(DSScrollView* view) {
    if (m_pDelete) m_pDelete->setScale(0);
    if (view->isDragging()) m_flickSpeed = view->getScrollDistance().x;
    decodePhotosAround(pageToSnapTo(view->getContentOffset().x, m_baseOffset, m_favCount));
    float offsetX = view->getContentOffset().x;
    for (const SpriteWithTag& page : m_pages) {
        lark::Vec2 centre = view->convertToWorldSpace(page.sprite->position() + lark::Vec2(offsetX, 0));
        if (m_middleRect.containsPoint(centre)) {
            if (page.sprite->zOrder() != m_favCount - 1) page.sprite->setZOrder(m_favCount - 1);
        } else {
            page.sprite->setScale(1.0f);
        }
    }
}

void FavoriteLayer::scrollViewDidZoom(DSScrollView*) {}

void FavoriteLayer::scrollViewDidScrollEnd(DSScrollView* view) {
    float v = (view->getContentOffset().x - m_baseOffset) / kPagePitch;
    int k = int(std::fabs(v) + 0.5f);
    int page = pageToTurnTo(view->getContentOffset().x, m_baseOffset, m_restPage, m_flickSpeed, m_favCount);
    m_restPage = page;
    m_flickSpeed = 0;
    m_pDelete->setTag(kDeleteTag + page);
    lark::log("the dalt Index is %.2f, and int value is %d, The num is %d", v, k, page);
    view->setContentOffsetInDuration({m_baseOffset - kPagePitch * page, 0}, kSnapSeconds);
    showDeleteButton(kDeleteDelayOnSnap);
}

// --- buttons and keys ---------------------------------------------------------------------

void FavoriteLayer::leave() {
    if (m_bLeaving) return;
    m_bLeaving = true;
    m_pMenu->setEnabled(false);
    lark::Director::instance()->popScene();
}

void FavoriteLayer::onBtnClicked(lark::Ref* sender) {
    auto* button = dynamic_cast<lark::Node*>(sender);
    if (!button || m_bLeaving) return;
    lark::log("delete the node with tag is %d", button->tag());
    if (button->tag() == kPreviousTag) {
        SoundPlayer::getInstance()->previousGroundMusic();
        leave();
        return;
    }
    int index = button->tag() - kDeleteTag;
    // A shrunk button is hidden: it must not delete anything.
    if (button != m_pDelete || m_pDelete->scale() == 0 || index < 0 || index >= m_favCount) return;
    auto* item = static_cast<FavItem*>(m_pFavs->objectAtIndex(size_t(index)));
    lark::log("delete the tag is %d, and the index is %d", item->getTag(), index);
    ShowDialog::getInstance()->showDilog("", kDeleteText, nullptr, kTwoButtons, button->tag(), this, this);
}

void FavoriteLayer::alertViewDidDismissWithButtonIndex(int tag, int buttonIndex) {
    if (buttonIndex != 1 || tag < kDeleteTag) return;
    if (!FavManager::getInstance()->removeFavByIndex(tag - kDeleteTag)) {
        // The photo and its page stay; the child is told it did not work.
        ShowDialog::getInstance()->showDilog(ShareBar::kNoticeTitle, AlumnAdapter::kFailedText, nullptr,
                                             ShareBar::kOkDialog, kDeleteFailedTag, this, this);
        return;
    }
    if (m_pScrollView) m_pScrollView->setTouchEnabled(false);
    m_pDelete->stopAllActions();
    m_pDelete->setScale(0);
    reloadDatas();
}

void FavoriteLayer::keyBackClicked() {
    lark::log("the key back %s", "keyBackClicked");
    leave();
}
