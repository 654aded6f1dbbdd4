/*
 * Records triangles into shared vertex and index vectors, split into batches of one texture,
 * opacity and clip, and later replays them through SDL_RenderGeometry. The setters only change
 * pending state; the next shape compares that state with the last batch and either grows it or
 * opens a new one, so drawing order is kept. Indices count from their batch's first vertex, which
 * lets batches be compared or copied between lists whatever precedes them. The comparing methods
 * express what two recordings share as a cut or as rectangles, and Submit can start at the one and
 * stay within the other.
 */
#include "engine/sdl/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void GeometryList::Clear() {
    vertices_.clear();
    indices_.clear();
    batches_.clear();
    texture_ = nullptr;
    clipped_ = false;
}

void GeometryList::SetTexture(SDL_Texture* t) {
    texture_ = t;
    // Opacity only means something for plain fills. Resetting it keeps textured batches from
    // splitting over a leftover flag and from passing for an opaque cover.
    opaque_ = false;
}

void GeometryList::SetPlain(bool opaque) {
    texture_ = nullptr;
    opaque_ = opaque;
}

void GeometryList::SetClip(const SDL_Rect* clip) {
    // The rectangle is copied, so the caller's may go away. Without a clip the stored one is
    // zeroed and Current ignores it.
    clipped_ = clip != nullptr;
    clip_ = clip ? *clip : SDL_Rect{0, 0, 0, 0};
}

// Only the last batch is a candidate: joining an earlier one would change what is drawn over what,
// and would break the rule that a batch's vertices and indices lie in one unbroken run. The
// reference is good until batches_ grows again.
GeometryList::Batch& GeometryList::Current() {
    if (!batches_.empty()) {
        Batch& b = batches_.back();
        const bool sameClip = b.clipped == clipped_ && (!clipped_ || SDL_RectEquals(&b.clip, &clip_));
        if (b.texture == texture_ && b.opaque == opaque_ && sameClip) return b;
    }
    Batch b;
    b.texture = texture_;
    b.clip = clip_;
    b.clipped = clipped_;
    b.opaque = opaque_;
    b.firstVertex = static_cast<int>(vertices_.size());
    b.firstIndex = static_cast<int>(indices_.size());
    batches_.push_back(b);
    return batches_.back();
}

void GeometryList::Quad(const SDL_FPoint p[4], const SDL_FPoint uv[4], const SDL_Color c[4]) {
    Batch& b = Current();
    // Read before vertexCount rises. The second quad of a batch gets base 4 and adds 4, 5, 6, 4,
    // 6, 7: two triangles sharing the diagonal from its first corner to its third.
    const int base = b.vertexCount;
    for (int i = 0; i < 4; ++i) vertices_.push_back(SDL_Vertex{p[i], c[i], uv[i]});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
    b.vertexCount += 4;
    b.indexCount += 6;
}

void GeometryList::Quad(const SDL_FPoint p[4], SDL_FRect uv, SDL_Color c) {
    const SDL_FPoint t[4] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    const SDL_Color cs[4] = {c, c, c, c};
    Quad(p, t, cs);
}

void GeometryList::Rect(SDL_FRect d, SDL_FRect uv, SDL_Color c) {
    const SDL_FPoint p[4] = {{d.x, d.y}, {d.x + d.w, d.y}, {d.x + d.w, d.y + d.h}, {d.x, d.y + d.h}};
    Quad(p, uv, c);
}

void GeometryList::Triangle(const SDL_Vertex v[3]) {
    Batch& b = Current();
    const int base = b.vertexCount;
    for (int i = 0; i < 3; ++i) {
        vertices_.push_back(v[i]);
        indices_.push_back(base + i);
    }
    b.vertexCount += 3;
    b.indexCount += 3;
}

bool GeometryList::SameAs(const GeometryList& o) const {
    if (vertices_.size() != o.vertices_.size() || indices_.size() != o.indices_.size() ||
        batches_.size() != o.batches_.size())
        return false;
    // The start offsets need no check: batches fill the vectors in order without gaps, so equal
    // counts give equal starts.
    for (size_t i = 0; i < batches_.size(); ++i) {
        const Batch &a = batches_[i], &b = o.batches_[i];
        if (a.texture != b.texture || a.opaque != b.opaque || a.clipped != b.clipped || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount || (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)))
            return false;
    }
    // SDL_Vertex is plain floats and bytes without padding, so bytes compare as values.
    static_assert(sizeof(SDL_Vertex) == sizeof(float) * 4 + 4);
    return std::memcmp(vertices_.data(), o.vertices_.data(), vertices_.size() * sizeof(SDL_Vertex)) == 0 &&
           std::memcmp(indices_.data(), o.indices_.data(), indices_.size() * sizeof(int)) == 0;
}

GeometryList::Cut GeometryList::CommonPrefix(const GeometryList& o) const {
    const size_t n = std::min(batches_.size(), o.batches_.size());
    for (size_t i = 0; i < n; ++i) {
        const Batch &a = batches_[i], &b = o.batches_[i];
        if (a.texture != b.texture || a.opaque != b.opaque || a.clipped != b.clipped ||
            (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)))
            return {i, 0};
        const int vertices = std::min(a.vertexCount, b.vertexCount);
        // v counts the leading vertices that are equal in both batches. An index may be shared
        // only if it points below v, since equal index values alone could still name different
        // vertices.
        int v = 0;
        while (v < vertices && std::memcmp(&vertices_[static_cast<size_t>(a.firstVertex + v)],
                                           &o.vertices_[static_cast<size_t>(b.firstVertex + v)], sizeof(SDL_Vertex)) == 0)
            ++v;
        const int indices = std::min(a.indexCount, b.indexCount);
        int k = 0;
        while (k < indices) {
            const int ia = indices_[static_cast<size_t>(a.firstIndex + k)];
            if (ia != o.indices_[static_cast<size_t>(b.firstIndex + k)] || ia >= v) break;
            ++k;
        }
        // If the second quad of a batch differs only from its third corner on, v is 6 and the
        // index scan stops at k = 8, on index 6. Rounding down gives 6, so the cut falls after the
        // first quad.
        k -= k % 3;  // whole triangles only
        // A batch that is longer in either list ends the shared part here, even when all of the
        // shorter one matched.
        if (k < a.indexCount || k < b.indexCount) return {i, k};
    }
    // Every batch the two have in common matched whole. A longer list continues at batch n; for
    // the shorter one this cut is its end.
    return {n, 0};
}

bool GeometryList::StartsWith(const GeometryList& p, Cut& from) const {
    // An empty prefix is refused although it would trivially match. On every false return, from
    // keeps its old value.
    if (p.batches_.empty() || p.batches_.size() > batches_.size()) return false;
    const size_t last = p.batches_.size() - 1;
    for (size_t i = 0; i <= last; ++i) {
        const Batch &a = batches_[i], &b = p.batches_[i];
        if (a.texture != b.texture || a.opaque != b.opaque || a.clipped != b.clipped ||
            (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)))
            return false;
        // Batches before the last must have equal counts, because nothing can be added to a batch
        // once another follows it. The last may have grown here, so only the prefix's share of it
        // is compared below.
        if (i < last ? a.indexCount != b.indexCount || a.vertexCount != b.vertexCount
                     : a.indexCount < b.indexCount || a.vertexCount < b.vertexCount)
            return false;
        if (std::memcmp(&vertices_[static_cast<size_t>(a.firstVertex)], &p.vertices_[static_cast<size_t>(b.firstVertex)],
                        static_cast<size_t>(b.vertexCount) * sizeof(SDL_Vertex)) != 0 ||
            std::memcmp(&indices_[static_cast<size_t>(a.firstIndex)], &p.indices_[static_cast<size_t>(b.firstIndex)],
                        static_cast<size_t>(b.indexCount) * sizeof(int)) != 0)
            return false;
    }
    // If the last batch did not grow, this index equals its whole count, and Submit skips it as
    // empty and goes on to the next.
    from = {last, p.batches_[last].indexCount};
    return true;
}

void GeometryList::CopyPrefix(Cut to, GeometryList& out) const {
    // Clearing comes first, so out must be a different list from this one. A cut at {batch count,
    // 0} copies everything.
    out.Clear();
    for (size_t i = 0; i <= to.batch && i < batches_.size(); ++i) {
        Batch b = batches_[i];
        if (i == to.batch) {
            // A cut at the start of a batch leaves that batch out altogether, so no batch without
            // triangles is stored.
            if (to.index <= 0) break;
            b.indexCount = std::min(b.indexCount, to.index);
            // The trimmed batch keeps vertices up to the highest one its indices name. Cutting two
            // quads (12 indices) at 6 leaves a highest index of 3, so 4 vertices are copied.
            int used = 0;
            for (int k = 0; k < b.indexCount; ++k) used = std::max(used, indices_[static_cast<size_t>(b.firstIndex + k)] + 1);
            b.vertexCount = used;
        }
        const Batch src = batches_[i];
        // Only the starts change. The indices are copied as they are, since they count from the
        // batch's own first vertex.
        b.firstVertex = static_cast<int>(out.vertices_.size());
        b.firstIndex = static_cast<int>(out.indices_.size());
        out.vertices_.insert(out.vertices_.end(), vertices_.begin() + src.firstVertex,
                             vertices_.begin() + src.firstVertex + b.vertexCount);
        out.indices_.insert(out.indices_.end(), indices_.begin() + src.firstIndex,
                            indices_.begin() + src.firstIndex + b.indexCount);
        out.batches_.push_back(b);
    }
}

void GeometryList::Submit(SDL_Renderer* r, Cut from, const SDL_Rect* bounds) const {
    // clipOn tells whether the renderer has a clip set from here, so that runs of unclipped
    // batches don't set it again and the end knows whether to remove it.
    bool clipOn = bounds != nullptr;
    if (bounds) SDL_RenderSetClipRect(r, bounds);
    for (size_t i = from.batch; i < batches_.size(); ++i) {
        Batch b = batches_[i];
        if (i == from.batch && from.index > 0) {
            // The start moves before the count shrinks, as both use the old count: with 12 indices
            // and a cut at 9, the start advances by 9 and 3 remain. The vertex range stays whole
            // because later indices may still name early vertices.
            b.firstIndex += std::min(from.index, b.indexCount);
            b.indexCount -= std::min(from.index, b.indexCount);
        }
        if (b.indexCount == 0) continue;
        if (b.clipped) {
            SDL_Rect clip = b.clip;
            // A batch whose clip lies outside bounds draws nothing, so it is passed over without
            // touching the renderer's clip.
            if (bounds && !SDL_IntersectRect(&b.clip, bounds, &clip)) continue;
            SDL_RenderSetClipRect(r, &clip);
            clipOn = true;
        } else if (clipOn) {
            SDL_RenderSetClipRect(r, bounds);
            clipOn = bounds != nullptr;
        }
        // Untextured geometry takes its blend mode from the renderer's draw state, textured
        // geometry from the texture itself.
        if (!b.texture) SDL_SetRenderDrawBlendMode(r, b.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, b.texture, vertices_.data() + b.firstVertex, b.vertexCount,
                           indices_.data() + b.firstIndex, b.indexCount);
    }
    if (clipOn) SDL_RenderSetClipRect(r, nullptr);
}

// firstIndex is a position in the whole index vector, not within the batch. An empty rectangle
// means the triangle shows nothing inside bounds and its clip.
SDL_Rect GeometryList::TriangleBox(const Batch& b, int firstIndex, const SDL_Rect& bounds) const {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 0; k < 3; ++k) {
        const SDL_FPoint p = vertices_[static_cast<size_t>(b.firstVertex + indices_[static_cast<size_t>(firstIndex + k)])].position;
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // A pixel of margin and more: renderers round places to whole pixels their own way.
    constexpr float kMargin = 2;
    SDL_Rect area = bounds;
    if (b.clipped && !SDL_IntersectRect(&bounds, &b.clip, &area)) return {0, 0, 0, 0};
    // Clamped before the casts, because converting a float too large for int is undefined. An x
    // range of 10.3 to 20.5 gives 8 to 23 with the margin, 15 pixels wide.
    const float limit = 1e6f;
    const int l = static_cast<int>(std::floor(std::clamp(x0 - kMargin, -limit, limit)));
    const int t = static_cast<int>(std::floor(std::clamp(y0 - kMargin, -limit, limit)));
    const int rgt = static_cast<int>(std::ceil(std::clamp(x1 + kMargin, -limit, limit)));
    const int btm = static_cast<int>(std::ceil(std::clamp(y1 + kMargin, -limit, limit)));
    const SDL_Rect box{l, t, rgt - l, btm - t};
    SDL_Rect out{0, 0, 0, 0};
    if (!SDL_IntersectRect(&box, &area, &out)) return {0, 0, 0, 0};
    return out;
}

namespace {

// True when the rectangles overlap or lie less than gap apart on both axes. With a gap of 16, a
// box ending at x = 10 is near one starting at 25 but not one starting at 26.
bool Near(const SDL_Rect& a, const SDL_Rect& b, int gap) {
    return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h && b.y - gap < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Widened before multiplying, so large rectangles don't overflow int.
long long Area(const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; }

}  // namespace

void GeometryList::DamageSince(const GeometryList& before, SDL_Rect bounds, std::vector<SDL_Rect>& out) const {
    out.clear();
    struct Tri {
        const GeometryList* list;
        const Batch* batch;
        int index;  // of its first index
    };
    auto triangles = [](const GeometryList& g, std::vector<Tri>& ts) {
        for (const Batch& b : g.batches_)
            for (int k = 0; k + 2 < b.indexCount; k += 3) ts.push_back({&g, &b, b.firstIndex + k});
    };
    // These hold pointers into both lists, which stay unchanged for the whole call.
    std::vector<Tri> a, b;
    triangles(before, a);
    triangles(*this, b);
    auto same = [](const Tri& x, const Tri& y) {
        const Batch &p = *x.batch, &q = *y.batch;
        if (p.texture != q.texture || p.opaque != q.opaque || p.clipped != q.clipped ||
            (p.clipped && !SDL_RectEquals(&p.clip, &q.clip)))
            return false;
        for (int k = 0; k < 3; ++k) {
            const SDL_Vertex& u = x.list->vertices_[static_cast<size_t>(p.firstVertex + x.list->indices_[static_cast<size_t>(x.index + k)])];
            const SDL_Vertex& v = y.list->vertices_[static_cast<size_t>(q.firstVertex + y.list->indices_[static_cast<size_t>(y.index + k)])];
            if (std::memcmp(&u, &v, sizeof(SDL_Vertex)) != 0) return false;
        }
        return true;
    };
    size_t head = 0;
    while (head < a.size() && head < b.size() && same(a[head], b[head])) ++head;
    // The tail may not reach into the head, or a repeated triangle would be counted twice. From A
    // B to A B B the head takes 2, the tail 0, and one new B remains.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && same(a[a.size() - 1 - tail], b[b.size() - 1 - tail])) ++tail;
    std::vector<SDL_Rect> boxes;
    auto add = [&](const Tri& t) {
        const SDL_Rect r = t.list->TriangleBox(*t.batch, t.index, bounds);
        if (r.w > 0 && r.h > 0) boxes.push_back(r);
    };
    const size_t na = a.size() - head - tail, nb = b.size() - head - tail;
    // Lists of the same length between the shared ends are compared triangle by triangle: only the
    // ones that moved or changed count. Otherwise everything between them does.
    for (size_t i = 0; i < std::max(na, nb); ++i) {
        const bool pair = na == nb;
        if (pair && same(a[head + i], b[head + i])) continue;
        // Both places count: the old one must be repainted without the triangle, the new one with
        // it.
        if (i < na) add(a[head + i]);
        if (i < nb) add(b[head + i]);
    }
    if (boxes.empty()) return;
    // Merged into a few rectangles: each pass over them redraws what lies under it.
    constexpr size_t kMaxBoxes = 64, kMaxRects = 8;
    constexpr int kGap = 16;
    // The pairwise merging below restarts after every merge, so its cost climbs steeply with the
    // number of boxes.
    if (boxes.size() > kMaxBoxes) {
        SDL_Rect all = boxes[0];
        for (const SDL_Rect& r : boxes) all = Union(all, r);
        boxes.assign(1, all);
    }
    // Starts over after each merge because the grown box may now be near one already passed. Every
    // merge removes a box, so it ends, and the boxes left don't overlap.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (Near(boxes[i], boxes[j], kGap)) {
                    boxes[i] = Union(boxes[i], boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
    }
    long long area = 0;
    for (const SDL_Rect& r : boxes) area += Area(r);
    // As no pixel is counted twice, the sum is the true area. Above 70 percent of bounds, the
    // whole of bounds is returned: for 800 x 600 that is more than 336000 pixels. Too many small
    // boxes become their union instead.
    if (boxes.size() > kMaxRects || area * 10 > Area(bounds) * 7) {
        SDL_Rect all = boxes[0];
        for (const SDL_Rect& r : boxes) all = Union(all, r);
        boxes.assign(1, area * 10 > Area(bounds) * 7 ? bounds : all);
    }
    out = std::move(boxes);
}

}  // namespace engine
