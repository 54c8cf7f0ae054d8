// Mesh building (rings, fans and bands) and the process-wide mesh cache.
#include "packages/procedural_polygon/Runtime/MeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "packages/procedural_polygon/Runtime/Settings/ValueHash.h"
#include "packages/procedural_polygon/Runtime/ShapeGenerator.h"

namespace Kitwork::ProceduralPolygons {

namespace {

// sqrt(2) - 1: at a right-angled point the ring is pushed sqrt(2) times further along the bisector so
// that the offset edges stay parallel at the wanted distance.
constexpr float kDeviationStretch = 0.41421354f;

// A channel clamped to [0, 1], times 255, rounded to the nearest integer with halves to even.
std::uint8_t ToByte(float channel) {
    // The clamp comes before the cast because converting a float outside the byte range to an
    // unsigned byte is undefined. A channel of 0.5 gives 127.5, which lands on the even neighbour
    // 128.
    return static_cast<std::uint8_t>(std::nearbyint(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Engine::Color32 ToColor32(const Engine::Color& color) {
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
}

float UnscaledNow() { return static_cast<float>(Engine::Time::RealtimeSinceStartup()); }

// The stroke's texture transform: uv' = Rot(S * (uv + lift) + T); Rot turns (x, y) into (-y, x).
glm::mat4 StrokeUvMatrix(const StrokeSettings& stroke, bool outer) {
    const StrokeTilingSettings& tiling = stroke.m_tiling;
    const glm::vec2 scale = tiling.m_hasTiling ? tiling.m_scale : glm::vec2(1.0f);
    const glm::vec2 offset = tiling.m_hasTiling ? tiling.m_offset : glm::vec2(0.0f);
    // Outer rings sample one unit further along v than inner rings, and the lift is scaled with
    // the rest. With scale.y 2 and offset.y 0.5, a point whose v is 0 maps to 0.5 on an inner ring
    // and to 2.5 on an outer one, so the texture runs across the stroke. Without tiling both
    // matrices are the same.
    const float lift = (outer && tiling.m_hasTiling) ? 1.0f : 0.0f;
    // Column-major: column 3 holds the translation.
    glm::mat4 m(1.0f);
    m[0][0] = scale.x;
    m[1][1] = scale.y;
    m[3][0] = offset.x;
    m[3][1] = scale.y * lift + offset.y;
    // The rotation multiplies from the left, so it acts after scale and offset: a point they bring
    // to (3, 0.5) ends at (-0.5, 3). Swapping the factors would rotate before scaling and send the
    // offset along the other axis.
    if (tiling.m_rotated) {
        glm::mat4 rot(0.0f);
        rot[0][1] = 1.0f;   // x' = -y, y' = x
        rot[1][0] = -1.0f;
        rot[2][2] = 1.0f;
        rot[3][3] = 1.0f;
        m = rot * m;
    }
    return m;
}

}  // namespace

// Key ----------------------------------------------------------------------------------------------

MeshGenerator::Key::Key(const BodySettings& bodySettings, const StrokeSettings& strokeSettings,
                        const ShadowSettings& shadowSettings, const VerticesSettings& verticesSettings,
                        std::span<const Corner> cornerList, glm::vec2 rectSize) {
    Assign(bodySettings, strokeSettings, shadowSettings, verticesSettings, cornerList, rectSize);
}

// The members are filled first and the hash is then taken from them, not from the arguments. The
// fields are public, but changing one afterwards leaves the stored hash stale; go through Assign
// again instead.
void MeshGenerator::Key::Assign(const BodySettings& bodySettings, const StrokeSettings& strokeSettings,
                                const ShadowSettings& shadowSettings, const VerticesSettings& verticesSettings,
                                std::span<const Corner> cornerList, glm::vec2 rectSize) {
    body = bodySettings.normalizedForKey();
    stroke = strokeSettings.normalizedForKey();
    shadow = shadowSettings.normalizedForKey();
    vertices = verticesSettings;
    // The span must not view this key's own corner list, since a vector cannot be assigned from a
    // range of its own elements.
    corners.assign(cornerList.begin(), cornerList.end());
    size = rectSize;
    m_cornersLength = static_cast<std::int32_t>(cornerList.size());
    // The hash is taken over the normalised settings, so that parts that are off (and compare equal)
    // also hash alike and graphics differing only there share a mesh.
    std::int32_t hash = body.GetHashCode() ^ stroke.GetHashCode() ^ shadow.GetHashCode() ^
                        ValueHash::Of(vertices.m_unitsPerVertexInRounds) ^ ValueHash::Of(vertices.m_maxVerticesInRound) ^
                        ValueHash::Of(size.x) ^ ValueHash::ShiftLeft(ValueHash::Of(size.y), 2);
    // XOR ignores order, so the same corners in another order hash alike, and two identical
    // corners cancel out. Such collisions only cost time, because IsEquals goes on to compare the
    // corners position by position.
    for (const Corner& corner : corners) hash ^= corner.GetHashCode();
    m_hashCode = hash;
}

bool MeshGenerator::Key::IsEquals(const Key& x, const Key& y) {
    // Different hashes settle the matter at once; equal hashes prove nothing, so the full
    // comparison still follows.
    if (x.m_hashCode != y.m_hashCode) return false;
    if (!ValueHash::Near(x.size, y.size)) return false;
    // The counts must match before the loop below, which indexes y's corners with x's length.
    if (x.m_cornersLength != y.m_cornersLength) return false;
    if (!x.body.Equals(y.body) || !x.stroke.Equals(y.stroke) || !x.shadow.Equals(y.shadow)) return false;
    if (!x.vertices.Equals(y.vertices)) return false;
    for (std::size_t i = 0; i < x.corners.size(); ++i)
        if (!x.corners[i].Equals(y.corners[i])) return false;
    return true;
}

// Cache --------------------------------------------------------------------------------------------

void MeshGenerator::OwnerSet::erase(const ProceduralPolygon* owner) {
    // The last owner is moved into the gap instead of shifting the rest: removing a from {a, b, c}
    // leaves {c, b}. An owner that is not in the set changes nothing.
    auto found = std::find(m_owners.begin(), m_owners.end(), owner);
    if (found == m_owners.end()) return;
    *found = m_owners.back();
    m_owners.pop_back();
}

std::size_t MeshGenerator::OwnerSet::count(const ProceduralPolygon* owner) const {
    return std::find(m_owners.begin(), m_owners.end(), owner) != m_owners.end() ? 1 : 0;
}

MeshGenerator::State::State() {
    // The list peaks at 21 entries, so with room for 22 it never reallocates after this.
    m_cache.reserve(static_cast<std::size_t>(m_maxCacheSize) + 2);
    m_unusedDataCache.reserve(static_cast<std::size_t>(m_maxHelperCacheSize) + 2);
}

MeshGenerator::State& MeshGenerator::GetState() {
    static State state;
    return state;
}

MeshGenerator::Cache::iterator MeshGenerator::Find(State& state, const Key& key) {
    // At most 21 entries, and the stored hash rejects nearly all of them at once.
    return std::find_if(state.m_cache.begin(), state.m_cache.end(), [&](const auto& data) { return Key::IsEquals(data->key, key); });
}

// Releases the old key, trims the cache, then looks the key up and builds only on a miss. The
// release comes first so that an entry this owner was the last to use can already supply its
// buffers to the new build.
const CustomVertexHelper& MeshGenerator::AddMesh(const ProceduralPolygon* owner, const Key* previousKey, const Key& key) {
    State& state = GetState();
    // When the previous key equals the new one the ownership is left alone. Releasing it would
    // empty an unshared entry and force a rebuild of an unchanged mesh.
    if (previousKey && !Key::IsEquals(*previousKey, key)) RemoveUnusedFromCache(owner, *previousKey);
    while (state.m_cache.size() > static_cast<std::size_t>(m_maxCacheSize)) RemoveOutdatedMesh();

    // Looked up only after the release and the trimming, as both erase from the list and would
    // invalidate the iterator.
    if (auto found = Find(state, key); found != state.m_cache.end()) {
        CachedData& data = **found;
        data.owners.insert(owner);
        data.lastUsedTime = UnscaledNow();
        return data.vertexHelper;
    }

    std::unique_ptr<CachedData> data = GetData();
    data->lastUsedTime = UnscaledNow();
    data->owners.insert(owner);
    FillMesh(key, data->vertexHelper);  // may throw: the taken data is then dropped
    // These marks only ever rise. GetData uses them to size recycled buffers.
    state.m_largestVertices = std::max(state.m_largestVertices, data->vertexHelper.vertices.size());
    state.m_largestIndices = std::max(state.m_largestIndices, data->vertexHelper.indices.size());
    data->key = key;                    // the stored copy, into the recycled entry's storage
    // Taken before the move, which leaves the local pointer null. The entry itself lives on the
    // heap, so the reference holds even when the list shifts its pointers.
    CachedData& stored = *data;
    state.m_cache.push_back(std::move(data));
    return stored.vertexHelper;
}

void MeshGenerator::RemoveMesh(const ProceduralPolygon* owner, const Key& key) { RemoveUnusedFromCache(owner, key); }

void MeshGenerator::RemoveUnusedFromCache(const ProceduralPolygon* owner, const Key& key) {
    State& state = GetState();
    auto found = Find(state, key);
    // A miss is normal here: eviction may have dropped the entry while its owner still held the
    // key.
    if (found == state.m_cache.end()) return;
    (*found)->owners.erase(owner);
    if (!(*found)->owners.empty()) return;
    // The pointer is moved out before the erase, which would otherwise destroy the entry along
    // with its slot. Erasing keeps the remaining entries in insertion order, which the tie-break
    // in RemoveOutdatedMesh depends on.
    std::unique_ptr<CachedData> data = std::move(*found);
    state.m_cache.erase(found);
    AddUnusedDataToCache(std::move(data));
}

void MeshGenerator::AddUnusedDataToCache(std::unique_ptr<CachedData> data) {
    State& state = GetState();
    // Accepting at a size of 20 lets the queue reach 21. An entry that is turned away is freed
    // when the parameter goes out of scope.
    if (state.m_unusedDataCache.size() <= static_cast<std::size_t>(m_maxHelperCacheSize))
        state.m_unusedDataCache.push_back(std::move(data));
}

void MeshGenerator::RemoveOutdatedMesh() {
    State& state = GetState();
    auto chosen = state.m_cache.end();
    // Take entries with (owners, last use) of (2, 5.0), (1, 9.0) and (1, 7.0). The second replaces
    // the first because it has fewer owners, though it was used later; the third replaces the
    // second because it is older. The third is evicted.
    for (auto it = state.m_cache.begin(); it != state.m_cache.end(); ++it) {
        if (chosen == state.m_cache.end()) {
            chosen = it;
            continue;
        }
        const CachedData& candidate = **it;
        const CachedData& best = **chosen;
        // Fewest owners first, then the oldest use; on an exact tie the later entry of the walk.
        if (candidate.owners.size() < best.owners.size() ||
            (candidate.owners.size() == best.owners.size() && candidate.lastUsedTime <= best.lastUsedTime))
            chosen = it;
    }
    // Out of the cache (its owners may still hold its key and get a fresh build next time), its storage
    // kept for the next new mesh, so a full cache turning over allocates nothing.
    if (chosen == state.m_cache.end()) return;
    std::unique_ptr<CachedData> data = std::move(*chosen);
    state.m_cache.erase(chosen);
    AddUnusedDataToCache(std::move(data));
}

std::unique_ptr<MeshGenerator::CachedData> MeshGenerator::GetData() {
    State& state = GetState();
    if (state.m_unusedDataCache.empty()) return std::make_unique<CachedData>();
    // The entry that has waited longest is taken. Its old key and time are still in place, and
    // AddMesh overwrites both before the entry joins the cache.
    std::unique_ptr<CachedData> data = std::move(state.m_unusedDataCache.front());
    state.m_unusedDataCache.erase(state.m_unusedDataCache.begin());
    // Cleared before the reserves, so that growing a buffer has no old elements to carry over.
    // FillMesh also depends on an empty buffer, because ring indices are turned into vertex
    // indices counted from 0.
    data->vertexHelper.Clear();
    // A recycled buffer takes room for the largest mesh built so far, so one kept from a small mesh
    // does not grow while it takes a large one.
    data->vertexHelper.vertices.reserve(state.m_largestVertices);
    data->vertexHelper.indices.reserve(state.m_largestIndices);
    data->owners.clear();
    return data;
}

std::size_t MeshGenerator::CacheCount() { return GetState().m_cache.size(); }

std::size_t MeshGenerator::UnusedCount() { return GetState().m_unusedDataCache.size(); }

const MeshGenerator::CachedData* MeshGenerator::FindCached(const Key& key) {
    State& state = GetState();
    auto found = Find(state, key);
    return found == state.m_cache.end() ? nullptr : found->get();
}

void MeshGenerator::ClearCache() {
    // Every mesh reference handed out earlier dangles after this. Graphics that still hold a key
    // simply miss on their next request and get a new build. The largest-size marks are kept.
    State& state = GetState();
    state.m_cache.clear();
    state.m_unusedDataCache.clear();
}

// Building -----------------------------------------------------------------------------------------

std::span<const Vertex> MeshGenerator::GetShape(const Key& key) {
    // One scratch list serves every build, so the returned span is valid only until the next call.
    std::vector<Vertex>& shape = GetState().m_shapeCache;
    shape.clear();
    const bool tiledUv = key.stroke.m_hasStroke && key.stroke.m_tiling.m_hasTiling;
    ShapeGenerator::CalculateShape(shape, key.corners, key.size, tiledUv, key.vertices.m_unitsPerVertexInRounds,
                                   key.vertices.m_maxVerticesInRound);
    return shape;
}

float MeshGenerator::PositionToCenter(OutlinePosition position) {
    // Multiplied by a band's width, the factor gives the distance from the edge to the band's
    // middle: a width of 4 gives +2 for Outside, so the band covers 0 to 4, and -2 for Inside,
    // covering -4 to 0.
    switch (position) {
        case OutlinePosition::Outside: return 0.5f;
        case OutlinePosition::Inside: return -0.5f;
        case OutlinePosition::Center: return 0.0f;
    }
    return 0.0f;
}

MeshGenerator::RingOffsets MeshGenerator::CalculateRingOffsets(const Key& key) {
    const bool hasStroke = key.stroke.m_hasStroke;
    const float W = hasStroke ? key.stroke.m_stroke.m_width : 0.0f;
    const float A = hasStroke ? key.stroke.m_antialiasing.m_width : 0.0f;
    const float B = key.body.m_antialiasing.m_width;
    // c is the middle of the stroke, ie and oe its inner and outer edges. A centred width of 4
    // gives 0, -2 and 2. Without a stroke all three are 0, and the body's rings follow the outline
    // itself.
    const float c = W * PositionToCenter(key.stroke.m_stroke.m_position);
    const float ie = c - W * 0.5f;
    const float oe = c + W * 0.5f;
    const float a = A * PositionToCenter(key.stroke.m_antialiasing.m_position);
    const float b = B * PositionToCenter(key.body.m_antialiasing.m_position);

    RingOffsets offsets;
    offsets.body = ie + b - B * 0.5f;
    offsets.bodyAntialiasing = ie + b + B * 0.5f;
    // The shift a is subtracted on the inner side and added on the outer one, so Outside moves
    // both fades away from the stroke's middle. With edges at -2 and 2 and a fade of 1 placed
    // Outside, the inner fade runs from -3 to -2 and the outer from 2 to 3.
    offsets.strokeInnerAntialiasing = ie - a - A * 0.5f;
    // The limit at c keeps the opaque edges from crossing when the fade is wider than the stroke.
    // A centred width of 1 with a centred fade of 3 would put the inner edge at 1 and the outer at
    // -1; both become 0, and FillStroke then draws no solid band.
    offsets.strokeInner = std::min(c, ie - a + A * 0.5f);
    offsets.strokeOuter = std::max(c, oe + a - A * 0.5f);
    offsets.strokeOuterAntialiasing = oe + a + A * 0.5f;
    // With both parts on, there is no transparent gap between them: the body's outer fade edge and
    // the stroke's inner edge become one ring, never beyond the stroke's middle. The band from the
    // body ring to it blends one colour into the other.
    if (key.strokeConnectedToBody()) {
        const float m = std::min(offsets.bodyAntialiasing, c);
        offsets.strokeInnerAntialiasing = m;
        offsets.strokeInner = m;
        offsets.bodyAntialiasing = m;
    }
    return offsets;
}

void MeshGenerator::FillMesh(const Key& key, CustomVertexHelper& vertexHelper) {
    const std::span<const Vertex> shape = GetShape(key);
    // Counts the rings added so far across all three parts. Ring r starts at vertex r times the
    // outline's point count, which works only because every ring has the same number of points.
    int ringCounter = 0;
    const RingOffsets offsets = CalculateRingOffsets(key);
    // Triangles are drawn in index order, so this sequence puts the shadow beneath the body and
    // the stroke on top. FillBody must also precede FillStroke because it supplies the ring index
    // the stroke joins to.
    FillShadow(key, vertexHelper, shape, ringCounter, offsets);
    int bodyRingIndex = -1;
    FillBody(key, vertexHelper, shape, bodyRingIndex, ringCounter, offsets);
    FillStroke(key, vertexHelper, shape, bodyRingIndex, ringCounter, offsets);
}

void MeshGenerator::FillShadow(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape,
                               int& ringCounter, const RingOffsets&) {
    const ShadowSettings& shadow = key.shadow;
    if (!shadow.m_hasShadow) return;
    const int n = static_cast<int>(shape.size());
    const float sa = shadow.m_antialiasing.m_width;
    const float q = PositionToCenter(shadow.m_antialiasing.m_position);
    const double radians = static_cast<double>(shadow.m_angle) * std::numbers::pi / 180.0;
    // An angle of 0 shifts the shadow along +x and 90 along +y, so an offset of 10 at 90 degrees
    // moves it by about (0, 10).
    const glm::vec2 shift(static_cast<float>(shadow.m_offset * std::cos(radians)),
                          static_cast<float>(shadow.m_offset * std::sin(radians)));

    // With width 6 and a fade of 2, Outside puts the solid ring at 6 and the transparent one at 8;
    // Inside puts them at 4 and 6.
    const int solid = AddRing(vertexHelper, shape, n, shadow.m_width + q * sa - sa * 0.5f, shift, shadow.m_color, false, ringCounter);
    FillCircle(vertexHelper, solid, n);
    if (sa > 0.0f) {
        const int fade = AddRing(vertexHelper, shape, n, shadow.m_width + q * sa + sa * 0.5f, shift,
                                 Transparent(shadow.m_color), false, ringCounter);
        FillRing(vertexHelper, n, solid, fade);
    }
}

void MeshGenerator::FillBody(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape,
                             int& bodyRingIndex, int& ringCounter, const RingOffsets& offsets) {
    bodyRingIndex = -1;
    const BodySettings& body = key.body;
    if (!body.m_hasBody) return;
    const int n = static_cast<int>(shape.size());
    bodyRingIndex = AddRing(vertexHelper, shape, n, offsets.body, glm::vec2(0.0f), body.m_color, true, ringCounter);
    FillCircle(vertexHelper, bodyRingIndex, n);
    // When a stroke is connected the fade is left out, and FillStroke fills that space with a band
    // from the body ring to its own inner ring.
    if (body.m_antialiasing.m_width > 0.0f && !key.strokeConnectedToBody()) {
        const int fade = AddRing(vertexHelper, shape, n, offsets.bodyAntialiasing, glm::vec2(0.0f), Transparent(body.m_color),
                                 true, ringCounter);
        FillRing(vertexHelper, n, bodyRingIndex, fade);
    }
}

void MeshGenerator::FillStroke(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape,
                               int bodyRingIndex, int& ringCounter, const RingOffsets& offsets) {
    const StrokeSettings& stroke = key.stroke;
    if (!stroke.m_hasStroke) return;
    const int n = static_cast<int>(shape.size());
    const glm::mat4 inner = StrokeUvMatrix(stroke, false);
    const glm::mat4 outer = StrokeUvMatrix(stroke, true);
    const float A = stroke.m_antialiasing.m_width;
    const bool connected = key.strokeConnectedToBody();
    // The limits in CalculateRingOffsets keep the inner edge at or below the stroke's middle and
    // the outer at or above it, so without a band the two coincide. One ring then serves as both,
    // and the fades start from it.
    const bool hasBand = offsets.strokeInner < offsets.strokeOuter;
    const bool aaInner = A > 0.0f && !connected;
    // False only when there is no fade, no band and no body to join. Both ring indices are then
    // -1, and none of the fills below runs.
    const bool needInner = A > 0.0f || hasBand || connected;
    const glm::vec2 still(0.0f);

    const int ringIn = needInner ? AddRing(vertexHelper, shape, n, offsets.strokeInner, still, inner, stroke.m_color, ringCounter) : -1;
    const int ringOut = hasBand ? AddRing(vertexHelper, shape, n, offsets.strokeOuter, still, outer, stroke.m_color, ringCounter) : ringIn;
    // The body ring index is valid here, since being connected means the body is on and FillBody
    // has added its ring.
    if (connected && needInner) FillRing(vertexHelper, n, bodyRingIndex, ringIn);
    if (hasBand) FillRing(vertexHelper, n, ringIn, ringOut);
    if (aaInner) {
        const int fade = AddRing(vertexHelper, shape, n, offsets.strokeInnerAntialiasing, still, inner,
                                 Transparent(stroke.m_color), ringCounter);
        // The fade ring lies inside the opaque one, so it is passed first; FillRing expects the
        // inner layer first.
        FillRing(vertexHelper, n, fade, ringIn);
    }
    if (A > 0.0f) {
        const int fade = AddRing(vertexHelper, shape, n, offsets.strokeOuterAntialiasing, still, outer,
                                 Transparent(stroke.m_color), ringCounter);
        FillRing(vertexHelper, n, ringOut, fade);
    }
}

int MeshGenerator::AddRing(CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int verticesCount, float offset,
                           glm::vec2 moveOffset, const Engine::Color& colorMultiplier, bool useVertexColor, int& ringCounter) {
    for (int i = 0; i < verticesCount; ++i) {
        const Vertex& point = shape[static_cast<std::size_t>(i)];
        // A negative offset pushes inward. With an offset of 10, a point of deviation ratio 0
        // moves 10 along its normal and one of ratio 1 moves about 14.14.
        const glm::vec2 p = moveOffset + point.position + point.normal * (offset * (1.0f + point.deviationRatio * kDeviationStretch));
        const Engine::Color color = useVertexColor ? colorMultiplier * point.color : colorMultiplier;
        vertexHelper.AddVert(glm::vec3(p, 0.0f), ToColor32(color), point.uv);
    }
    // Returns this ring's own index and leaves the counter at the next one.
    return ringCounter++;
}

int MeshGenerator::AddRing(CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int verticesCount, float offset,
                           glm::vec2 moveOffset, const glm::mat4& uvTransformation, const Engine::Color& color, int& ringCounter) {
    // The whole ring has one colour, so it is converted once; the points' own colours play no part
    // in the stroke.
    const Engine::Color32 color32 = ToColor32(color);
    for (int i = 0; i < verticesCount; ++i) {
        const Vertex& point = shape[static_cast<std::size_t>(i)];
        const glm::vec2 p = moveOffset + point.position + point.normal * (offset * (1.0f + point.deviationRatio * kDeviationStretch));
        const glm::vec4 uv = uvTransformation * glm::vec4(point.uv, 0.0f, 1.0f);
        vertexHelper.AddVert(glm::vec3(p, 0.0f), color32, glm::vec2(uv.x, uv.y));
    }
    return ringCounter++;
}

void MeshGenerator::FillCircle(CustomVertexHelper& vertexHelper, int ringIndex, int verticesCount) {
    if (verticesCount < 3) return;
    const int base = ringIndex * verticesCount;
    // Five points in ring 2 start at vertex 10 and give (10, 11, 12), (10, 12, 13) and (10, 13,
    // 14). The fan matches the outline only if every part of it can be seen from the first point,
    // as in a convex shape.
    for (int k = 1; k <= verticesCount - 2; ++k) vertexHelper.AddTriangle(base, base + k, base + k + 1);
}

void MeshGenerator::FillRing(CustomVertexHelper& vertexHelper, int verticesCount, int firstLayer, int secondLayer) {
    const int a = firstLayer * verticesCount;
    const int b = secondLayer * verticesCount;
    for (int i = 0; i < verticesCount; ++i) {
        // The last point wraps to the first to close the band. With four points and layers 0 and
        // 1, i = 3 gives (3, 4, 0) and (3, 7, 4). With the inner layer first, these triangles wind
        // the same way as the fan; swapping the layers would reverse them.
        const int j = (i + 1 == verticesCount) ? 0 : i + 1;
        vertexHelper.AddTriangle(a + i, b + j, a + j);
        vertexHelper.AddTriangle(a + i, b + i, b + j);
    }
}

}  // namespace Kitwork::ProceduralPolygons
