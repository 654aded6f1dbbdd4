// The table of level kinds: one line per kind. Its order is the order of the content files'
// lists, of the content pack and of the level objects as they are built.
#include "kinds/LevelKind.h"
#include "levels/drag/HalfKind.h"
#include "levels/drag/RowKind.h"
#include "levels/drag/ShadowKind.h"
#include "levels/drag/SortKind.h"
#include "levels/lines/LinesKind.h"
#include "levels/tap/ConstructorKind.h"
#include "levels/tap/DrawKind.h"
#include "levels/tap/MemoKind.h"

const std::vector<const LevelKind*>& LevelKinds() {
    static const std::vector<const LevelKind*> kinds{
        &kLinesKind,
        &kShadowKind,
        &kHalfKind,
        &kSortKind,
        &kRowKind,
        &kMemoKind,
        &kConstructorKind,
        &kDrawKind,
    };
    return kinds;
}
