#pragma once
// Builds the triangle mesh of a procedural polygon from its complete appearance and keeps the meshes in
// a process-wide cache, so graphics that look alike share one mesh and an unchanged graphic is not
// rebuilt. The mesh is a set of rings (copies of the outline pushed along its normals) filled as fans
// or joined into bands; anti-aliasing is a band from an opaque ring to a transparent one.
//
// The cache holds at most 21 entries: before a new one is added, entries are evicted while more than
// 20 remain, least-shared first and then least recently used. Entries whose last owner leaves go to a
// reuse queue (up to 21 kept) so later builds reuse their buffers. Main thread only.
// Steady use allocates nothing: the cache is a short list searched by hash (it never holds more than 21
// entries), each entry stores its own copy of its key and reuses that copy's storage when it is
// recycled for another key, owner sets are flat lists that keep their capacity, and a graphic builds
// its lookup key into storage it keeps (Key::Assign).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "packages/procedural_polygon/Runtime/Corner.h"
#include "packages/procedural_polygon/Runtime/CustomVertexHelper.h"
#include "packages/procedural_polygon/Runtime/Settings/BodySettings.h"
#include "packages/procedural_polygon/Runtime/Settings/ShadowSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/StrokeSettings.h"
#include "packages/procedural_polygon/Runtime/Settings/VerticesSettings.h"
#include "packages/procedural_polygon/Runtime/Vertex.h"

namespace Kitwork::ProceduralPolygons {

class ProceduralPolygon;

class MeshGenerator {
public:
    /// A graphic's whole appearance, fixed when made: the cache key of its mesh.
    class Key {
    public:
        /// An empty key (no corners, default settings): storage for Assign.
        Key() = default;
        /// Captures the appearance: body, stroke and shadow normalised (an off part is all zero), the
        /// tessellation, a copy of the corners and the rectangle size; the hash is computed once.
        Key(const BodySettings& body, const StrokeSettings& stroke, const ShadowSettings& shadow,
            const VerticesSettings& vertices, std::span<const Corner> corners, glm::vec2 size);
        /// Captures an appearance as the constructor does, into this key's own storage: the corner list
        /// keeps its capacity, so a key assigned again and again allocates only when it grows.
        void Assign(const BodySettings& body, const StrokeSettings& stroke, const ShadowSettings& shadow,
                    const VerticesSettings& vertices, std::span<const Corner> corners, glm::vec2 size);

        /// The body settings, normalised.
        BodySettings body;
        /// The stroke settings, normalised.
        StrokeSettings stroke;
        /// The shadow settings, normalised.
        ShadowSettings shadow;
        /// The tessellation settings.
        VerticesSettings vertices;
        /// The corners, copied when the key was made.
        std::vector<Corner> corners;
        /// The rectangle's width and height.
        glm::vec2 size{0.0f};

        /// Body and stroke are both on: the stroke's inner edge joins the body.
        bool strokeConnectedToBody() const { return body.m_hasBody && stroke.m_hasStroke; }
        /// The number of corners.
        std::int32_t CornersLength() const { return m_cornersLength; }
        /// The precomputed hash.
        std::int32_t HashCode() const { return m_hashCode; }

        /// Hash first, then size, corner count, settings and every corner.
        static bool IsEquals(const Key& x, const Key& y);

        /// Key equality and hashing for the cache's dictionary.
        struct EqualityComparer {
            /// Same as IsEquals.
            bool Equals(const Key& x, const Key& y) const { return IsEquals(x, y); }
            /// The key's precomputed hash.
            std::int32_t GetHashCode(const Key& key) const { return key.m_hashCode; }
            /// Standard-library form of Equals.
            bool operator()(const Key& x, const Key& y) const { return IsEquals(x, y); }
            /// Standard-library form of GetHashCode.
            std::size_t operator()(const Key& key) const { return static_cast<std::uint32_t>(key.m_hashCode); }
        };

    private:
        std::int32_t m_cornersLength = 0;
        std::int32_t m_hashCode = 0;
    };

    /// A set of graphics kept as a flat list: adding an owner reuses the list's storage, where a hash set
    /// would allocate a node for every owner that joins.
    class OwnerSet {
    public:
        /// Adds `owner` unless it is there already.
        void insert(const ProceduralPolygon* owner) {
            if (!count(owner)) m_owners.push_back(owner);
        }
        /// Removes `owner` when present (the order of the others is not kept).
        void erase(const ProceduralPolygon* owner);
        /// 1 when `owner` is in the set, else 0.
        std::size_t count(const ProceduralPolygon* owner) const;
        /// Number of owners.
        std::size_t size() const { return m_owners.size(); }
        /// True when no graphic uses the entry.
        bool empty() const { return m_owners.empty(); }
        /// Removes every owner, keeping the storage.
        void clear() { m_owners.clear(); }

    private:
        std::vector<const ProceduralPolygon*> m_owners;
    };

    /// One cached mesh and the graphics using it.
    class CachedData {
    public:
        /// The mesh.
        CustomVertexHelper vertexHelper;
        /// The graphics currently using it (identities only; never dereferenced).
        OwnerSet owners;
        /// Unscaled seconds since start when a graphic last asked for it.
        float lastUsedTime = 0.0f;
        /// The key the entry is stored under (its own copy, made when the mesh was built).
        Key key;
    };

    /// Signed distances along the outline normals (positive outward) of the body and stroke rings.
    struct RingOffsets {
        /// The opaque edge of the body (its fan ring).
        float body = 0.0f;
        /// The transparent edge of the body's fade.
        float bodyAntialiasing = 0.0f;
        /// The transparent inner edge of the stroke's inner fade.
        float strokeInnerAntialiasing = 0.0f;
        /// The opaque inner edge of the stroke.
        float strokeInner = 0.0f;
        /// The opaque outer edge of the stroke.
        float strokeOuter = 0.0f;
        /// The transparent outer edge of the stroke's outer fade.
        float strokeOuterAntialiasing = 0.0f;
    };

    /// The mesh for `key`, cached or newly built; registers `owner` as its user and releases the owner's
    /// use of `previousKey` when that differs. Throws what the outline throws (a counter-clockwise
    /// corner list); the release of `previousKey` has happened by then. The buffer is shared: read it,
    /// never keep it past the current rebuild.
    static const CustomVertexHelper& AddMesh(const ProceduralPolygon* owner, const std::optional<Key>& previousKey,
                                             const Key& key) {
        return AddMesh(owner, previousKey ? &*previousKey : nullptr, key);
    }
    /// The same with the previous key by address (null for none), so a caller's key is not copied.
    static const CustomVertexHelper& AddMesh(const ProceduralPolygon* owner, const Key* previousKey, const Key& key);
    /// Releases `owner`'s use of `key`; an entry without owners goes to the reuse queue.
    static void RemoveMesh(const ProceduralPolygon* owner, const Key& key);

    /// Ring distances for a key's body and stroke.
    static RingOffsets CalculateRingOffsets(const Key& key);
    /// +0.5 for Outside, -0.5 for Inside, 0 for Center.
    static float PositionToCenter(OutlinePosition position);
    /// Builds the mesh of `key` into the (empty) buffer: shadow, body, then stroke.
    static void FillMesh(const Key& key, CustomVertexHelper& vertexHelper);

    /// Number of cached entries (tests and diagnostics).
    static std::size_t CacheCount();
    /// Number of buffers waiting for reuse (tests and diagnostics).
    static std::size_t UnusedCount();
    /// The cached entry for `key`, or null (tests and diagnostics).
    static const CachedData* FindCached(const Key& key);
    /// Drops every entry and queued buffer (tests).
    static void ClearCache();

    /// Most entries kept before a new one is added (the cache can hold one more after the insertion).
    static constexpr std::int32_t m_maxCacheSize = 20;
    /// The reuse queue accepts a buffer while it holds at most this many.
    static constexpr std::int32_t m_maxHelperCacheSize = 20;

private:
    // The dictionary from key to entry, as a list in insertion order (the walk order of eviction), and
    // the first-in-first-out reuse queue; both are reserved up front and never grow past 22.
    using Cache = std::vector<std::unique_ptr<CachedData>>;
    struct State {
        State();
        Cache m_cache;
        std::vector<std::unique_ptr<CachedData>> m_unusedDataCache;
        std::vector<Vertex> m_shapeCache;
        // The largest mesh built so far: buffers handed out again are made at least this large.
        std::size_t m_largestVertices = 0;
        std::size_t m_largestIndices = 0;
    };
    static State& GetState();
    static Cache::iterator Find(State& state, const Key& key);

    static void RemoveUnusedFromCache(const ProceduralPolygon* owner, const Key& key);
    static void AddUnusedDataToCache(std::unique_ptr<CachedData> data);
    static void RemoveOutdatedMesh();
    static std::unique_ptr<CachedData> GetData();
    static std::span<const Vertex> GetShape(const Key& key);
    static void FillShadow(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int& ringCounter,
                           const RingOffsets& ringOffsets);
    static void FillBody(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int& bodyRingIndex,
                         int& ringCounter, const RingOffsets& ringOffsets);
    static void FillStroke(const Key& key, CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int bodyRingIndex,
                           int& ringCounter, const RingOffsets& ringOffsets);
    static int AddRing(CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int verticesCount, float offset,
                       glm::vec2 moveOffset, const Engine::Color& colorMultiplier, bool useVertexColor, int& ringCounter);
    static int AddRing(CustomVertexHelper& vertexHelper, std::span<const Vertex> shape, int verticesCount, float offset,
                       glm::vec2 moveOffset, const glm::mat4& uvTransformation, const Engine::Color& color, int& ringCounter);
    static void FillCircle(CustomVertexHelper& vertexHelper, int ringIndex, int verticesCount);
    static void FillRing(CustomVertexHelper& vertexHelper, int verticesCount, int firstLayer, int secondLayer);
    static Engine::Color Transparent(const Engine::Color& color) { return {color.r, color.g, color.b, 0.0f}; }
};

}  // namespace Kitwork::ProceduralPolygons
