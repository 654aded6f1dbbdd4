/*
 * Records which pictures the player has met and shows them as a paged album. RecordWin walks the
 * boards and hands the names of the visible pictures to the book, which keeps them in the world's
 * settings. The panel's side reads them back: Open and the page controls settle page_, then Fill
 * rewrites the fixed set of rows for that page. The rows are reused from page to page, so Fill has
 * to set or hide each part of them.
 */
#include "services/PictureAlbum.h"

#include <algorithm>
#include <functional>

#include "engine/Render.h"
#include "engine/UI.h"
#include "engine/World.h"
#include "presentation/Words.h"

using namespace engine;

// The first album to wake holds this; a later one leaves it alone, and just the holder clears it,
// on OnDestroy or in the destructor.
PictureAlbum* PictureAlbum::_instance = nullptr;

namespace {
// A half picture's sprite is named after its picture with "#L" or "#R".
std::string PictureName(const std::string& sprite) {
    // Both halves lead back to one name: "cat#L" and "cat#R" give "cat", and a name without '#' is
    // returned whole.
    const size_t hash = sprite.find('#');
    return hash == std::string::npos ? sprite : sprite.substr(0, hash);
}

// Gathers names depth first and skips a hidden object with everything under it. Names may repeat,
// for instance when both halves of a picture are on the board.
void Collect(const GameObject* o, std::vector<std::string>& names) {
    if (!o || !o->ActiveSelf()) return;
    const Sprite* s = nullptr;
    if (auto* r = o->GetComponent<SpriteRenderer>(); r && r->IsEnabled()) s = r->sprite;
    // An Image takes precedence over a SpriteRenderer on the same object, even when its sprite is
    // null.
    if (auto* img = o->GetComponent<Image>()) s = img->sprite;
    // Sprites from other sources, such as drawn shapes, are not album pictures.
    if (s && s->source == Sprite::Source::Emoji) names.push_back(PictureName(s->name));
    for (const GameObject* c : o->Children()) Collect(c, names);
}


}  // namespace

PictureAlbum::~PictureAlbum() {
    if (_instance == this) _instance = nullptr;
}

void PictureAlbum::Awake() {
    if (!_instance) _instance = this;
}

void PictureAlbum::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void PictureAlbum::RecordWin() {
    if (!book) return;
    std::vector<std::string> names;
    // Reads what is visible at this moment, so the win step has to call it before the boards are
    // cleared or hidden.
    for (const GameObject* b : boards) Collect(b, names);
    book->Record(world().settings(), names);
}

std::vector<album::ThemeCount> PictureAlbum::Counts() const {
    return book ? book->Counts(world().settings()) : std::vector<album::ThemeCount>{};
}

int PictureAlbum::PageCount() const {
    const size_t per = std::max<size_t>(1, rows.size());
    const size_t themes = book ? book->Themes().size() : 0;
    // Rounds up: 10 themes on 4 rows give (10 + 3) / 4 = 3 pages. With no rows the divisor is 1,
    // and with no themes there is still one page, which keeps the clamp in Open valid.
    return std::max(1, static_cast<int>((themes + per - 1) / per));
}

void PictureAlbum::Open() {
    if (!panel) return;
    // page_ survives closing, so the album reopens where it was left. The rows are filled before
    // the panel is shown.
    page_ = std::clamp(page_, 0, PageCount() - 1);
    Fill();
    panel->SetActive(true);
}

void PictureAlbum::Close() {
    if (panel) panel->SetActive(false);
}

void PictureAlbum::NextPage() {
    if (page_ + 1 >= PageCount()) return;
    ++page_;
    Fill();
}

void PictureAlbum::PreviousPage() {
    if (page_ == 0) return;
    --page_;
    Fill();
}

void PictureAlbum::Update() {
    // This component stays active while the panel is hidden, so without this check the keys would
    // turn pages of a closed album.
    if (!panel || !panel->ActiveInHierarchy()) return;
    const InputState& in = world().input;
    // The arrow keys go the way the pager's controls stand, which a right-to-left card swaps.
    const bool rtl = content::Words::Active().Rtl();
    if (in.KeyDown(rtl ? "left" : "right") || in.KeyDown("page down")) NextPage();
    if (in.KeyDown(rtl ? "right" : "left") || in.KeyDown("page up")) PreviousPage();
}

namespace {
// Does nothing when the control, its "Label" child or the Text is absent, so the pager controls
// are optional.
void SetLabel(GameObject* control, const char* text) {
    GameObject* label = control ? control->Find("Label") : nullptr;
    if (Text* t = label ? label->GetComponent<Text>() : nullptr) t->text = text;
}
}  // namespace

void PictureAlbum::Fill() {
    const std::vector<album::ThemeCount> counts = Counts();
    int complete = 0;
    // Complete() counts as 0 or 1 here, so the sum is the number of finished themes.
    for (const album::ThemeCount& c : counts) complete += c.Complete();
    if (summary && book)
        SetText(summary, "album.summary",
                {{"found", std::to_string(book->FoundCount(world().settings()))},
                 {"total", std::to_string(book->Total())},
                 {"complete", std::to_string(complete)},
                 {"themes", std::to_string(counts.size())}});
    // The arrows point the way the pages turn.
    const bool rtl = content::Words::Active().Rtl();
    SetLabel(previous, rtl ? ">" : "<");
    SetLabel(next, rtl ? "<" : ">");
    // The index of the page's first theme: with 4 rows, page_ 2 starts at 8, and with 10 themes
    // the first two rows show 8 and 9 while the others are hidden.
    const size_t first = static_cast<size_t>(page_) * rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        Row& row = rows[i];
        const size_t at = first + i;
        row.root->SetActive(at < counts.size());
        if (at >= counts.size()) continue;
        const album::ThemeCount& c = counts[at];
        // One index serves both lists, so Counts() must keep the order of Themes(). Without a book
        // counts is empty and the loop has already moved on, so book is not null here.
        const album::Theme& theme = book->Themes()[at];
        // A theme's title is its text id "theme.<id>".
        SetText(row.title, "theme." + c.id);
        SetText(row.count, "album.count", {{"found", std::to_string(c.found)}, {"total", std::to_string(c.total)}});
        // The bar fills from the end a reader starts at.
        GameObject* fill = row.fill->gameObject();
        RectTransform* r = fill->Rect();
        const RectTransform* bar = fill->Parent() ? fill->Parent()->Rect() : nullptr;
        if (r && bar) {
            const float whole = bar->Size().x;
            // A theme with no pictures gets an empty bar instead of a division by zero.
            const float share = c.total ? static_cast<float>(c.found) / static_cast<float>(c.total) : 0;
            r->SetSize({whole * share, r->Size().y});
            // Shifts the shortened fill from the centre to the starting end. For a bar 200 wide
            // with 3 of 12 found, share is 0.25, the width 50 and x is -200 * 0.75 / 2 = -75, so
            // it covers -100 to -50; right to left it sits at +75.
            r->SetAnchoredPosition({(rtl ? 1.f : -1.f) * whole * (1 - share) / 2, 0});
        }
        row.badge->SetActive(c.Complete());
        // Found pictures first, then the rest as shadows, so a page shows what was collected.
        std::vector<std::string> shown;
        for (const std::string& p : theme.pictures)
            if (book->Found(world().settings(), p)) shown.push_back(p);
        // Marks where the shadows begin in shown; within each group the theme's own order is kept.
        const size_t foundShown = shown.size();
        for (const std::string& p : theme.pictures)
            if (!book->Found(world().settings(), p)) shown.push_back(p);
        // Slots limit what is seen: with 8 slots and 12 pictures of which 5 are found, 5 appear in
        // colour and 3 as shadows. Slots left over are hidden.
        for (size_t k = 0; k < row.pictures.size(); ++k) {
            Image* img = row.pictures[k];
            img->gameObject()->SetActive(k < shown.size());
            if (k >= shown.size()) continue;
            img->sprite = sprite ? sprite(shown[k]) : nullptr;
            // White leaves the sprite's colours as they are; half-transparent black reduces it to
            // its outline.
            img->color = k < foundShown ? Color::White() : Color(0, 0, 0, 0.5f);
        }
    }
    SetText(pageLabel, "album.page", {{"page", std::to_string(page_ + 1)}, {"pages", std::to_string(PageCount())}});
    // The same limits as in PreviousPage and NextPage, so a control is disabled exactly when
    // pressing it would do nothing.
    if (previous)
        if (auto* b = previous->GetComponent<Button>()) b->interactable = page_ > 0;
    if (next)
        if (auto* b = next->GetComponent<Button>()) b->interactable = page_ + 1 < PageCount();
}
