#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "progression/Album.h"

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

// The album panel's keeper: the keeper of what it shows: at every win the pictures the won level
// shows on its boards are marked found (progression/Album.h), and the panel lists the themes a
// page at a time, each with its count, a bar, its first pictures (in colour once found, a
// shadow until then) and a badge once complete.
class PictureAlbum : public engine::ComponentT<PictureAlbum> {
public:
    static PictureAlbum* _instance;

    const char* TypeName() const override { return "PictureAlbum"; }
    ~PictureAlbum() override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Marks the pictures on the boards as found (called by the win step).
    void RecordWin();
    // The themes with their counts.
    std::vector<album::ThemeCount> Counts() const;

    // Controls.
    void Open();
    void Close();
    void NextPage();
    void PreviousPage();
    int Page() const { return page_; }
    int PageCount() const;

    // Scene data.
    engine::GameObject* panel = nullptr;  // the album panel (this keeper stays active without it)
    std::shared_ptr<const album::Book> book;
    std::vector<engine::GameObject*> boards;  // where a level's pictures are shown
    struct Row {
        engine::GameObject* root = nullptr;
        engine::Text* title = nullptr;
        engine::Text* count = nullptr;
        engine::Image* fill = nullptr;
        engine::GameObject* badge = nullptr;
        std::vector<engine::Image*> pictures;
    };
    std::vector<Row> rows;  // one page's rows
    engine::Text* summary = nullptr;
    engine::Text* pageLabel = nullptr;
    engine::GameObject* previous = nullptr;
    engine::GameObject* next = nullptr;
    // Sprite of a catalog picture by name.
    std::function<const engine::Sprite*(const std::string&)> sprite;

private:
    void Fill();
    int page_ = 0;
};
