#pragma once
// Checks of a state dump's layout: what is on screen, what stays clear of the HUD, and cards
// whose contents keep even margins. Each check returns one line per fault found.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace layoutcheck {

// A rectangle in screen pixels, origin top left, y down.
struct Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    void Add(const Box& b) {
        x0 = std::min(x0, b.x0), y0 = std::min(y0, b.y0), x1 = std::max(x1, b.x1), y1 = std::max(y1, b.y1);
    }
};

inline bool Sized(const nlohmann::json& o) { return o.contains("size") && o.contains("screen"); }

inline Box BoxOf(const nlohmann::json& o) {
    const double cx = o["screen"][0], cy = o["screen"][1], w = o["size"][0], h = o["size"][1];
    return {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
}

inline bool Under(const std::string& path, const std::string& root) {
    return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

inline std::string Show(const Box& b) {
    auto r = [](double v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "[" + r(b.x0) + "," + r(b.y0) + " .. " + r(b.x1) + "," + r(b.y1) + "]";
}

// Pixels per canvas unit at this dump's screen (the 1080 x 1920 reference fits the screen).
inline double Scale(const nlohmann::json& dump) {
    const double w = dump["screen"]["width"], h = dump["screen"]["height"];
    return std::min(w / 1080, h / 1920);
}

// The box around everything drawn in the HUD band.
inline Box HudBox(const nlohmann::json& dump) {
    Box hud{1e9, 1e9, -1e9, -1e9};
    for (const auto& o : dump["objects"])
        if (Sized(o) && Under(o["path"], "Canvas/HUD") && o.contains("color")) hud.Add(BoxOf(o));
    return hud;
}

inline bool IsPointer(const std::string& path) {
    return path == "finger" || Under(path, "finger") || path == "Canvas/canvasFinger" || Under(path, "Canvas/canvasFinger");
}

// What stands on the field: world pictures, plates and cards, the boards on the canvas and the
// outcome panels and controls over them.
inline bool OnField(const std::string& path) {
    static const char* overField[] = {"Canvas/boardLayer", "Canvas/status",      "Canvas/greenWin",
                                      "Canvas/redFail",    "Canvas/nextButton",  "Canvas/restartButton",
                                      "Canvas/adNextButton", "Canvas/adNextButton2", "Canvas/noThanksAd"};
    if (path.rfind("Canvas", 0) != 0) return !IsPointer(path);
    return std::any_of(std::begin(overField), std::end(overField),
                       [&](const char* r) { return path == r || Under(path, r); });
}

inline bool IsControl(const nlohmann::json& o) {
    return o.contains("components") &&
           std::any_of(o["components"].begin(), o["components"].end(),
                       [](const auto& c) { return c["type"] == "Button" && c.value("enabled", true); });
}

// The controls a press can tell apart: those of one panel, of the HUD, of the win and fail
// screens, of the boards.
inline std::string ControlGroup(const std::string& path) {
    if (path.rfind("Canvas/", 0) != 0) return "";
    const std::string rest = path.substr(7);
    const std::string top = rest.substr(0, rest.find('/'));
    static const char* outcome[] = {"nextButton", "restartButton", "adNextButton", "adNextButton2", "noThanksAd"};
    if (std::any_of(std::begin(outcome), std::end(outcome), [&](const char* o) { return top == o; })) return "outcome";
    return top;
}

inline bool Overlap(const Box& a, const Box& b, double by = 1) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > by && std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > by;
}

// The least a control measures across on a phone: 44 points where the short side is 390
// points, at any pixel density.
inline double ThumbSize(const nlohmann::json& dump) {
    const double w = dump["screen"]["width"], h = dump["screen"]["height"];
    return 44.0 / 390 * std::min(w, h);
}

// Every drawn object inside the screen; the HUD starting at the top of the screen; nothing on
// the field touching what the HUD draws; every control thumb-sized and clear of the other
// controls it stands with.
// thumb: the least a HUD control measures across in pixels (ThumbSize where not given).
inline std::vector<std::string> ScreenFaults(const nlohmann::json& dump, double thumb = 0) {
    std::vector<std::string> faults;
    if (thumb <= 0) thumb = ThumbSize(dump);
    const double W = dump["screen"]["width"], H = dump["screen"]["height"], k = Scale(dump);
    const Box hud = HudBox(dump);
    if (hud.y0 > 0.06 * H) faults.push_back("the HUD starts " + std::to_string(hud.y0) + " px below the top");
    std::vector<Box> hudParts;
    std::vector<std::pair<std::string, Box>> controls;
    for (const auto& o : dump["objects"])
        if (Sized(o) && o.contains("color") && Under(o["path"], "Canvas/HUD")) hudParts.push_back(BoxOf(o));
    for (const auto& o : dump["objects"]) {
        if (!Sized(o) || !o.contains("color") || IsPointer(o["path"])) continue;
        const std::string path = o["path"];
        const Box b = BoxOf(o);
        if (b.Width() <= 0 || b.Height() <= 0) continue;
        if (b.x0 < -1 || b.y0 < -1 || b.x1 > W + 1 || b.y1 > H + 1) faults.push_back(path + " leaves the screen: " + Show(b));
        const bool inHud = Under(path, "Canvas/HUD");
        if (IsControl(o) && !(b.Width() >= 0.9 * W && b.Height() >= 0.9 * H)) {
            const double least = std::min(b.Width(), b.Height());
            if (least < thumb - 1)
                faults.push_back(path + " is too small to press: " + Show(b) + ", under " + std::to_string(thumb));
            if (!inHud && least < 0.5 * W && least < 90 * k - 1) faults.push_back(path + " is too small to press: " + Show(b));
            controls.push_back({path, b});
        }
        if (OnField(path))
            for (const Box& h : hudParts)
                if (Overlap(b, h, 0)) {
                    faults.push_back(path + " reaches into the HUD: " + Show(b) + " under " + Show(h));
                    break;
                }
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [pa, a] = controls[i];
            const auto& [pb, b] = controls[j];
            if (Under(pb, pa) || Under(pa, pb) || ControlGroup(pa) != ControlGroup(pb)) continue;
            if (Overlap(a, b)) faults.push_back(pa + " and " + pb + " overlap: " + Show(a) + ", " + Show(b));
        }
    return faults;
}

// The box of an object by path, if it is in the dump.
inline bool Find(const nlohmann::json& dump, const std::string& path, Box& out) {
    for (const auto& o : dump["objects"])
        if (o["path"] == path && Sized(o)) {
            out = BoxOf(o);
            return true;
        }
    return false;
}

// The drawn objects below one of roots (except the subtree at except), as one box; false when
// there are none.
inline bool ContentBox(const nlohmann::json& dump, const std::vector<std::string>& roots, const std::string& except,
                       Box& out) {
    bool any = false;
    for (const auto& o : dump["objects"]) {
        if (!Sized(o) || !o.contains("color")) continue;
        const std::string path = o["path"];
        if (!except.empty() && (path == except || Under(path, except))) continue;
        if (!std::any_of(roots.begin(), roots.end(), [&](const std::string& r) { return Under(path, r); })) continue;
        const Box b = BoxOf(o);
        if (b.Width() <= 0 || b.Height() <= 0) continue;
        if (!any) out = b;
        else out.Add(b);
        any = true;
    }
    return any;
}

// Content lies inside the card with at least minMargin on each side, and the margins on
// opposite sides differ by at most evenness (all in pixels).
inline std::vector<std::string> MarginFaults(const std::string& what, const Box& card, const Box& content,
                                             double minMargin, double evenness) {
    std::vector<std::string> faults;
    const double left = content.x0 - card.x0, right = card.x1 - content.x1;
    const double top = content.y0 - card.y0, bottom = card.y1 - content.y1;
    const std::string margins = " (margins left " + std::to_string(std::lround(left)) + ", right " +
                                std::to_string(std::lround(right)) + ", top " + std::to_string(std::lround(top)) +
                                ", bottom " + std::to_string(std::lround(bottom)) + ")";
    if (std::min({left, right, top, bottom}) < minMargin - 0.5)
        faults.push_back(what + ": content " + Show(content) + " crowds its card " + Show(card) + margins);
    if (std::abs(left - right) > evenness || std::abs(top - bottom) > evenness)
        faults.push_back(what + ": uneven margins" + margins);
    return faults;
}

// The object at path (a notice, a note) is on screen and overlaps nothing else that is drawn:
// not the HUD, the field or any panel. Dims and backgrounds that cover the whole screen, the
// pointers and the object's own parts do not count.
inline std::vector<std::string> ClearOfEverything(const nlohmann::json& dump, const std::string& path) {
    Box box;
    if (!Find(dump, path, box)) return {path + " is not on screen"};
    std::vector<std::string> faults;
    const double W = dump["screen"]["width"], H = dump["screen"]["height"];
    if (box.x0 < -1 || box.y0 < -1 || box.x1 > W + 1 || box.y1 > H + 1) faults.push_back(path + " leaves the screen: " + Show(box));
    for (const auto& o : dump["objects"]) {
        if (!Sized(o) || !o.contains("color") || IsPointer(o["path"])) continue;
        const std::string other = o["path"];
        if (other == path || Under(other, path) || Under(path, other)) continue;
        if (o.value("alpha", 1.0) <= 0 || !o.value("renderer_enabled", true)) continue;
        const Box b = BoxOf(o);
        if (b.Width() <= 0 || b.Height() <= 0 || (b.Width() >= W - 1 && b.Height() >= H - 1)) continue;
        if (b.x0 < box.x1 - 1 && box.x0 < b.x1 - 1 && b.y0 < box.y1 - 1 && box.y0 < b.y1 - 1)
            faults.push_back(path + " " + Show(box) + " overlaps " + other + " " + Show(b));
    }
    return faults;
}

}  // namespace layoutcheck
