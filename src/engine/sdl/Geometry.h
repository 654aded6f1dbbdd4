#pragma once
#include <SDL.h>

#include <vector>

namespace engine {

// A frame's drawing as triangles grouped by texture and clip rectangle. Recording first and
// submitting afterwards lets the backend skip frames that would look exactly like the last one.
class GeometryList {
public:
    void Clear();
    // Later triangles use this texture and clip rectangle (nullptr: none). Without a texture they
    // are plain colour, blended or (for opaque cover) written as they are, which is cheaper.
    void SetTexture(SDL_Texture* t);
    void SetPlain(bool opaque);
    void SetClip(const SDL_Rect* clip);
    // A quad given by four corners in order (top left, top right, bottom right, bottom left).
    void Quad(const SDL_FPoint p[4], const SDL_FPoint uv[4], const SDL_Color c[4]);
    // The same with one colour and an axis-aligned texture region.
    void Quad(const SDL_FPoint p[4], SDL_FRect uv, SDL_Color c);
    void Rect(SDL_FRect dst, SDL_FRect uv, SDL_Color c);
    void Triangle(const SDL_Vertex v[3]);
    // Whether the two lists would draw the same picture.
    bool SameAs(const GeometryList& o) const;

    // A place in the list: the first `batch` batches whole, then `index` indices of the next one.
    // Drawing up to a cut and then from it draws the same picture as drawing the whole list.
    struct Cut {
        size_t batch = 0;
        int index = 0;
    };
    // Where this list and o stop drawing the same triangles in the same order.
    Cut CommonPrefix(const GeometryList& o) const;
    // Whether this list begins with everything prefix draws; from is where the rest begins.
    bool StartsWith(const GeometryList& prefix, Cut& from) const;
    // This list up to a cut.
    void CopyPrefix(Cut to, GeometryList& out) const;
    // Whether the list begins by covering the whole target with one opaque colour fill, so
    // drawing only a prefix of it leaves no pixel undefined.
    bool StartsOpaque() const { return !batches_.empty() && batches_[0].opaque && !batches_[0].clipped; }
    // Rectangles within bounds that hold every pixel this list may draw unlike before: the places
    // of the triangles the two do not share, merged into a few. Outside them both draw the same
    // triangles over each pixel in the same order.
    void DamageSince(const GeometryList& before, SDL_Rect bounds, std::vector<SDL_Rect>& out) const;
    // The triangles from a cut to the end, within bounds when given (the renderer's clip).
    void Submit(SDL_Renderer* r, Cut from, const SDL_Rect* bounds = nullptr) const;
    void Submit(SDL_Renderer* r) const { Submit(r, Cut{0, 0}); }
    bool UsesTexture(const SDL_Texture* t) const {
        for (const Batch& b : batches_)
            if (b.texture == t) return true;
        return false;
    }
    size_t VertexCount() const { return vertices_.size(); }
    size_t BatchCount() const { return batches_.size(); }

private:
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_Rect clip{0, 0, 0, 0};
        bool clipped = false;
        bool opaque = false;
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    Batch& Current();
    // The pixels a triangle (three indices from the first of batch b) may touch, within bounds.
    SDL_Rect TriangleBox(const Batch& b, int firstIndex, const SDL_Rect& bounds) const;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
    SDL_Texture* texture_ = nullptr;
    bool opaque_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    bool clipped_ = false;
};

}  // namespace engine
