#include "keepsakes/FavoriteLayer.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionInstant.h"
#include "actions/ActionInterval.h"
#include "base/Array.h"
#include "base/Log.h"
#include "keepsakes/FavManager.h"
#include "keepsakes/ShareBar.h"
#include "nodes/Sprite.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "scene/Director.h"
#include "shell/ShowDialog.h"
#include "shell/SoundPlayer.h"
#include "support/Worker.h"
#include "utils/KelVisibleRect.h"
#include "utils/NodeHelper.h"
#include "utils/SMMenu.h"

using namespaceKel::KelVisibleRect;

namespace {

const char* const kBackground = "bg/bg_shop_iPad.jpg";
const char* const kDeleteImage = "myfav/myfav_btn_delete.png";
const char* const kPreviousImage = "ui/btn_previous.png";
const char* const kArrowImage = "3select_sence/btn_next.png";   // a chevron pointing right

constexpr int kStripZOrder = 1;
constexpr int kEmptyPictureZOrder = 1;
constexpr int kPhotoZOrder = 1;
constexpr int kMenuZOrder = 10;
constexpr int kTwoButtons = 2;
constexpr float kStripDrop = 40;           // the strip stands this much below the centre
constexpr float kDeleteInset = 20;         // from the middle page's top-right corner
const lark::Vec2 kPreviousInset(10, -15);  // from the screen's top-left corner

// Paging: a flick turns one page at most; a slow drag turns once it has moved the strip by
// half a page.
constexpr float kTurnDistance = FavoriteLayer::kPageWidth * 0.5f;
constexpr float kFlickSpeed = 8;           // points per move event of the finger
// Pages this near the rest page are in the strip: a finger drags it less than two pages
// before it lifts, and only the nearest hold photos anyway.
constexpr int kPagesInStrip = FavoriteLayer::kDecodedNeighbours + 2;

constexpr float kFirstPageSeconds = 0.5f;  // the first page's slide to the middle
constexpr float kSnapSeconds = 0.2f;
constexpr float kDeleteDelayOnEntry = 1.0f;
constexpr float kDeleteDelayOnReload = 0.5f;
constexpr float kDeleteDelayOnSnap = 0.2f;
constexpr float kDeleteGrowSeconds = 0.2f;
constexpr float kDeleteSettleSeconds = 0.1f;
constexpr float kDeleteGrowScale = 1.1f;

// The "no photos yet" picture: the favorite button in the empty frame, and arrows leading to
// the same button on a share bar where the dish scenes have it.
constexpr float kFrameButtonScale = 1.5f;
constexpr float kBarOpacity = 120;          // home and share, beside the one that matters
constexpr float kBarPulseScale = 1.15f;
constexpr float kBarPulseSeconds = 0.5f;
constexpr int kArrows = 3;
constexpr float kArrowScale = 0.8f;
constexpr float kArrowStep = 0.25f;         // seconds from one arrow lighting to the next
constexpr uint8_t kArrowDim = 110;
constexpr float kArrowClearance = 90;       // from either button's centre

// A photo the worker decoded, on a sprite that keeps to its page; null without one.
lark::Sprite* spriteOf(lark::Image* image) {
    if (!image) return nullptr;
    auto* texture = new lark::Texture2D();
    lark::Sprite* photo = texture->initWithImage(*image) ? lark::Sprite::createWithTexture(texture) : nullptr;
    texture->release();
    if (!photo) return nullptr;
    // Photos are taken at page size; one of another size still keeps to its page.
    lark::Size size = photo->contentSize();
    if (size.width > FavoriteLayer::kPageWidth || size.height > FavoriteLayer::kPageHeight)
        photo->setScale(std::min(FavoriteLayer::kPageWidth / size.width, FavoriteLayer::kPageHeight / size.height));
    return photo;
}

}  // namespace

// --- building -----------------------------------------------------------------------------

lark::Scene* FavoriteLayer::scene() { return sceneOf(create()); }

std::vector<std::string> FavoriteLayer::pictures() {
    std::vector<std::string> names = {kBackground, kDeleteImage, kPreviousImage, kArrowImage};
    return NodeHelper::joined(names, ShareBar::pictures());
}

FavoriteLayer* FavoriteLayer::create() { return lark::createAutoreleased<FavoriteLayer>(); }

FavoriteLayer::~FavoriteLayer() {
    m_alive.reset();
    releasePages();
    if (m_pFavs) m_pFavs->release();
}

void FavoriteLayer::releasePages() {
    for (const SpriteWithTag& page : m_pages) {
        if (page.sprite->parent()) page.sprite->removeFromParentAndCleanup(true);
        page.sprite->release();
    }
    m_pages.clear();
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
    releasePages();
    m_photos.clear();
    ++m_generation;   // photos still on their way belong to the pages that go now
    m_pFavs = FavManager::getInstance()->getAllFavs();
    m_pFavs->retain();
    if (m_pScrollView) m_pScrollView->removeFromParentAndCleanup(true);
    m_pScrollView = nullptr;
    m_strip = nullptr;

    m_favCount = int(m_pFavs->count());
    if (m_favCount == 0) {
        buildEmptyPicture();
        return;
    }
    if (m_pEmpty) {
        m_pEmpty->removeFromParentAndCleanup(true);
        m_pEmpty = nullptr;
    }

    lark::log("the FavNumber count is %d", m_favCount);
    auto* director = lark::Director::instance();
    lark::Vec2 origin = director->visibleOrigin();
    lark::Size visible = director->visibleSize();
    m_pScrollView = DSScrollView::create(visible, nullptr);
    lark::Layer* strip = lark::Layer::create();

    m_pages.reserve(size_t(m_favCount));
    for (int i = 0; i < m_favCount; ++i) {
        auto* item = static_cast<FavItem*>(m_pFavs->objectAtIndex(size_t(i)));
        lark::Node* page = lark::Node::create();
        page->setAnchorPoint({0.5f, 0.5f});
        page->setContentSize({kPageWidth, kPageHeight});
        page->setPosition(kPageGap * i + (i + 0.5f) * kPageWidth, visible.height * 0.5f);
        page->retain();   // the strip holds only the pages near the rest page (restOn)
        m_pages.push_back({page, item->getTag()});
    }
    m_photos.assign(m_pages.size(), Photo::None);
    m_strip = strip;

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
    m_pScrollView->setGlides(false);   // the page is decided as the finger lifts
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

    // The first page slides in from at most one pitch away, so that opening looks (and
    // costs) the same over three photos or three thousand.
    m_flickSpeed = 0;
    restOn(0);
    m_pScrollView->getContainer()->setPosition(std::max(0.0f, m_baseOffset - kPagePitch), 0);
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

void FavoriteLayer::scrollViewDidScroll(DSScrollView* view) {
    if (m_pDelete) m_pDelete->setScale(0);
    if (view->isDragging()) m_flickSpeed = view->getScrollDistance().x;
    // Only a page next to the one nearest the middle can be in the middle.
    float offsetX = view->getContentOffset().x;
    int near = pageToSnapTo(offsetX, m_baseOffset, m_favCount);
    for (int i = std::max(0, near - 1); i <= std::min(m_favCount - 1, near + 1); ++i) {
        lark::Node* page = m_pages[size_t(i)].sprite;
        lark::Vec2 centre = view->convertToWorldSpace(page->position() + lark::Vec2(offsetX, 0));
        if (m_middleRect.containsPoint(centre)) {
            if (page->zOrder() != m_favCount - 1) page->setZOrder(m_favCount - 1);
        } else if (page->scale() != 1.0f) {
            page->setScale(1.0f);
        }
    }
}

void FavoriteLayer::scrollViewDidZoom(DSScrollView*) {}

void FavoriteLayer::scrollViewDidScrollEnd(DSScrollView* view) {
    float v = (view->getContentOffset().x - m_baseOffset) / kPagePitch;
    int k = int(std::fabs(v) + 0.5f);
    int page = pageToTurnTo(view->getContentOffset().x, m_baseOffset, m_restPage, m_flickSpeed, m_favCount);
    m_flickSpeed = 0;
    m_pDelete->setTag(kDeleteTag + page);
    lark::log("the dalt Index is %.2f, and int value is %d, The num is %d", v, k, page);
    restOn(page);
    view->setContentOffsetInDuration({m_baseOffset - kPagePitch * page, 0}, kSnapSeconds);
    showDeleteButton(kDeleteDelayOnSnap);
}

// --- photos -------------------------------------------------------------------------------

void FavoriteLayer::restOn(int page) {
    m_restPage = page;
    // Only the pages a gesture can bring near the middle are in the strip, so the strip's
    // drawing does not grow with the number of photos.
    for (int i = 0; i < int(m_pages.size()); ++i) {
        lark::Node* node = m_pages[size_t(i)].sprite;
        bool near = std::abs(i - page) <= kPagesInStrip;
        if (near && !node->parent()) m_strip->addChild(node);
        else if (!near && node->parent()) node->removeFromParentAndCleanup(true);
    }
    // Photos far from the rest page go; the ones near it are asked for, the middle first.
    for (int i = 0; i < int(m_pages.size()); ++i) {
        if (std::abs(i - page) <= kDecodedNeighbours || m_photos[size_t(i)] == Photo::None) continue;
        m_pages[size_t(i)].sprite->removeAllChildrenWithCleanup(true);
        m_photos[size_t(i)] = Photo::None;
    }
    for (int d = 0; d <= kDecodedNeighbours; ++d) {
        for (int i : {page - d, page + d}) {
            if (i >= 0 && i < int(m_pages.size()) && m_photos[size_t(i)] == Photo::None) askForPhoto(i);
            if (d == 0) break;
        }
    }
}

void FavoriteLayer::askForPhoto(int page) {
    auto* item = static_cast<FavItem*>(m_pFavs->objectAtIndex(size_t(page)));
    const std::string path = item->getPhotoPath();
    m_photos[size_t(page)] = Photo::Asked;
    ++m_decodesAsked;
    auto decoded = std::make_shared<lark::Image*>(nullptr);
    std::weak_ptr<FavoriteLayer*> gallery = m_alive;
    const unsigned generation = m_generation;
    lark::Worker::instance()->post(
        [path, decoded] { *decoded = FavItem::readPhoto(path, int(kPageWidth), int(kPageHeight)); },
        [gallery, page, generation, decoded] {
            if (auto alive = gallery.lock()) {
                (*alive)->photoArrived(page, generation, *decoded);
            } else if (*decoded) {
                (*decoded)->release();
            }
        });
}

void FavoriteLayer::photoArrived(int page, unsigned generation, lark::Image* image) {
    bool wanted = generation == m_generation && page < int(m_photos.size()) && m_photos[size_t(page)] == Photo::Asked;
    if (wanted) {
        m_photos[size_t(page)] = Photo::Done;
        if (lark::Sprite* photo = spriteOf(image)) {
            photo->setPosition(kPageWidth * 0.5f, kPageHeight * 0.5f);
            m_pages[size_t(page)].sprite->addChild(photo, kPhotoZOrder);
        } else if (image) {
            lark::log("the favorite on page %d could not be shown", page);
        }
    }
    if (image) image->release();
}

// --- no photos yet ------------------------------------------------------------------------

void FavoriteLayer::buildEmptyPicture() {
    if (m_pEmpty) return;
    m_pEmpty = lark::Node::create();
    addChild(m_pEmpty, kEmptyPictureZOrder);

    // The empty frame, where the first photo would stand, and the favorite button in it.
    lark::Vec2 centre = KelVisibleRect::getCenterOfScene();
    lark::Vec2 frameAt(centre.x, centre.y - kStripDrop);
    NodeHelper::AddSprite(ShareBar::kBoxImage, m_pEmpty, 0, -1)->setPosition(frameAt);
    lark::Sprite* inFrame = NodeHelper::AddSprite(ShareBar::kFavoriteImage, m_pEmpty, 1, -1);
    inFrame->setPosition(frameAt);
    inFrame->setScale(kFrameButtonScale);

    // The share bar as the dish scenes show it in the top-right corner, its favorite button
    // calling for attention.
    lark::Vec2 origin = lark::Director::instance()->visibleOrigin();
    lark::Size visible = lark::Director::instance()->visibleSize();
    lark::Vec2 home(origin.x + visible.width - ShareBar::kCornerInset, origin.y + visible.height - ShareBar::kCornerInset);
    lark::Vec2 onBar = home - lark::Vec2(ShareBar::kButtonSpacing, 0);
    const char* bar[] = {ShareBar::kHomeImage, ShareBar::kFavoriteImage, ShareBar::kShareImage};
    for (int i = 0; i < 3; ++i) {
        lark::Sprite* button = NodeHelper::AddSprite(bar[i], m_pEmpty, 1, -1);
        button->setPosition(home - lark::Vec2(ShareBar::kButtonSpacing * i, 0));
        if (bar[i] != ShareBar::kFavoriteImage) {
            button->setOpacity(uint8_t(kBarOpacity));
            continue;
        }
        button->runAction(lark::RepeatForever::create(lark::Sequence::create({
            lark::ScaleTo::create(kBarPulseSeconds, kBarPulseScale),
            lark::ScaleTo::create(kBarPulseSeconds, 1.0f),
        })));
    }

    // Arrows from the button in the frame to the one on the bar, lighting one after the other.
    lark::Vec2 way = onBar - frameAt;
    float length = way.length();
    lark::Vec2 along = way * (1.0f / length);
    float degrees = -std::atan2(way.y, way.x) * 180.0f / float(M_PI);   // clockwise
    float span = length - 2 * kArrowClearance;
    for (int i = 0; i < kArrows; ++i) {
        lark::Sprite* arrow = NodeHelper::AddSprite(kArrowImage, m_pEmpty, 2, -1);
        arrow->setPosition(frameAt + along * (kArrowClearance + span * (i + 0.5f) / kArrows));
        arrow->setRotation(degrees);
        arrow->setScale(kArrowScale);
        arrow->setOpacity(kArrowDim);
        arrow->runAction(lark::RepeatForever::create(lark::Sequence::create({
            lark::DelayTime::create(kArrowStep * i),
            lark::FadeTo::create(kArrowStep, 255),
            lark::FadeTo::create(2 * kArrowStep, kArrowDim),
            lark::DelayTime::create(kArrowStep * (kArrows - 1 - i)),
        })));
    }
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
        ShowDialog::getInstance()->showDilog(ShareBar::kNoticeTitle, kDeleteFailedText, nullptr, ShareBar::kOkDialog,
                                             kDeleteFailedTag, this, this);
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
