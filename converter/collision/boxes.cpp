// Collision boxes. All plane arithmetic is 32-bit two's complement, as the
// runtime computes it: sums and products wrap.
#include "collision/boxes.h"

#include <cstdlib>
#include <cstring>

#include "platform/console.h"

CollisionBox boxes[kMaxBoxes];
int boxCount;

namespace {

// The sum is taken in uint32_t so overflow wraps modulo 2^32 instead of being undefined, as the
// runtime's plane arithmetic does; for example wrapAdd(2147483647, 1) gives -2147483648.
int32_t wrapAdd(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
int32_t wrapSub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
int32_t wrapMul(int32_t a, int32_t b) { return (int32_t)((uint32_t)a * (uint32_t)b); }

// Plane value: normal . point + offset, wrapping.
int32_t planeValue(const int16_t n[3], int32_t x, int32_t y, int32_t z, int32_t offset) {
    return wrapAdd(wrapAdd(wrapAdd(wrapMul(n[0], x), wrapMul(n[1], y)), wrapMul(n[2], z)), offset);
}

// The leading decimal integer of text: optional sign, digits; 0 without digits.
int32_t leadingInteger(const char* text) {
    // Digits stop adding once the value passes INT32_MAX, so the int64_t never overflows; the
    // result is then clamped. For example "12ab" gives 12, "-" gives 0, and "99999999999" gives
    // 2147483647 (or -2147483648 with a minus sign).
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        if (value <= INT32_MAX) value = value * 10 + (*text - '0');
    if (value > INT32_MAX) value = negative ? (int64_t)INT32_MAX + 1 : INT32_MAX;
    return (int32_t)(negative ? -value : value);
}

}  // namespace

// Takes the cross product of b - a and c - a, halves it until every component fits in 16 bits,
// then doubles it until the squared length is at least 2^28. Newton steps on s * 16384 then
// approximate the length r. For example, a cross product of (0, 0, 1) is doubled to (0, 0, 16384),
// so s is 16384, r stays 16384 and the normal is (0, 0, 16384). A zero cross product gives a zero
// normal.
void faceNormal(int32_t a, int32_t b, int32_t c, int16_t normal[3]) {
    const SceneVertex &pa = vertices[a], &pb = vertices[b], &pc = vertices[c];
    int32_t ux = wrapSub(pb.x, pa.x), uy = wrapSub(pb.y, pa.y), uz = wrapSub(pb.z, pa.z);
    int32_t wx = wrapSub(pc.x, pa.x), wy = wrapSub(pc.y, pa.y), wz = wrapSub(pc.z, pa.z);
    int32_t nx = wrapSub(wrapMul(uy, wz), wrapMul(wy, uz));
    int32_t ny = wrapSub(wrapMul(uz, wx), wrapMul(wz, ux));
    int32_t nz = wrapSub(wrapMul(ux, wy), wrapMul(wx, uy));
    int64_t m = llabs(nx);
    if (llabs(ny) > m) m = llabs(ny);
    if (llabs(nz) > m) m = llabs(nz);
    // llabs works on the components widened to long long, so INT32_MIN causes no overflow. The
    // arithmetic shifts round toward minus infinity.
    while (m > 32767) {
        m >>= 1;
        nx >>= 1;
        ny >>= 1;
        nz >>= 1;
    }
    auto squares = [&] {
        return (uint32_t)nx * (uint32_t)nx + (uint32_t)ny * (uint32_t)ny + (uint32_t)nz * (uint32_t)nz;
    };
    uint32_t s = squares();
    if (s == 0) {
        s = 0x10000000;
    } else {
        while (s < 0x10000000) {
            nx *= 2;
            ny *= 2;
            nz *= 2;
            s = squares();
        }
    }
    s >>= 14;
    uint32_t r = s;
    for (int k = 0; k < 10; ++k) r = (r + (s * 16384u) / r) / 2;
    normal[0] = (int16_t)((int64_t)nx * kUnit / (int64_t)r);
    normal[1] = (int16_t)((int64_t)ny * kUnit / (int64_t)r);
    normal[2] = (int16_t)((int64_t)nz * kUnit / (int64_t)r);
}

// The capacity is checked before the record is written. The id is read from the characters after
// the four-character "box_" prefix.
void buildCollisionBox(int object) {
    const SceneObject& o = objects[object];
    progressMark('b');
    if (boxCount >= kMaxBoxes)
        stopConversion("erreur : capacite depassee : plus de %d boites de collision\n", kMaxBoxes);
    CollisionBox& box = boxes[boxCount];
    memcpy(box.name, o.name, sizeof box.name);
    box.id = leadingInteger(o.name + 4);
    // the corners are the distinct positions, in the order of their
    // numbers: a vertex is the first of its position when no earlier one
    // took its number
    int k = 0;
    for (int32_t i = o.firstVertex; i < o.firstVertex + o.vertexCount && k < 8; ++i) {
        // mergeVertices numbers positions in the order they first occur, so the first vertex found
        // with number k is the first vertex at that position.
        if (vertices[i].merged != k) continue;
        box.corner[k][0] = vertices[i].x;
        box.corner[k][1] = vertices[i].y;
        box.corner[k][2] = vertices[i].z;
        ++k;
    }
    k = 0;
    for (int32_t i = o.firstFace; i < o.firstFace + o.faceCount && k < 6; ++i) {
        const SceneFace& f = faces[i];
        if (f.flags == kFaceGone) continue;
        faceNormal(f.corner0, f.corner1, f.corner2, box.planeNormal[k]);
        const SceneVertex& v = vertices[f.corner0];
        // The offset is the negated value at corner0, so planeValue is zero on the face's plane.
        // innerRadius and cornerInside read positive values as inside.
        box.planeOffset[k] = wrapSub(0, planeValue(box.planeNormal[k], v.x, v.y, v.z, 0));
        ++k;
    }
    ++boxCount;
}

// p holds the sum of the corners shifted left by 11, which is their mean times 16384. The loop
// moves p one unit away from the nearest plane at a time. It stops after 5 moves that do not raise
// the best clearance. center keeps the starting mean, not the point that was reached.
int32_t innerRadius(const CollisionBox& box, int32_t center[3]) {
    int32_t p[3];
    for (int a = 0; a < 3; ++a) {
        uint32_t sum = 0;
        for (int k = 0; k < 8; ++k) sum += (uint32_t)box.corner[k][a];
        p[a] = (int32_t)(sum << 11);
        center[a] = p[a];
    }
    int32_t best = 0;
    int steps = 0;
    while (steps < 5) {
        int32_t least = 0;
        int nearest = 0;
        for (int f = 0; f < 6; ++f) {
            int32_t value = planeValue(box.planeNormal[f], p[0] >> 14, p[1] >> 14, p[2] >> 14,
                                       box.planeOffset[f]);
            if (f == 0 || value < least) {
                least = value;
                nearest = f;
            }
        }
        if (least <= 0) {
            say("boite degeneree %x %s\n", (unsigned)least, box.name);
            return 0;
        }
        // one scene unit away from the nearest face
        for (int a = 0; a < 3; ++a) p[a] = wrapAdd(p[a], box.planeNormal[nearest][a]);
        ++steps;
        if (least > best) {
            best = least;
            steps = 0;
        }
    }
    // Plane values carry the 16384 scale of the normals, so shifting right by 14 turns the
    // clearance into scene units.
    return best >> 14;
}

static bool cornerInside(const CollisionBox& p, const int32_t c[3]) {
    for (int f = 0; f < 6; ++f)
        if (wrapAdd(planeValue(p.planeNormal[f], c[0], c[1], c[2], p.planeOffset[f]), 32768) < 0)
            return false;
    return true;
}

// Only corners are tested. Either box having a corner inside the other, within the 2-unit margin,
// gives 1.
int boxesOverlap(const CollisionBox& p, const CollisionBox& q) {
    for (int k = 0; k < 8; ++k)
        if (cornerInside(p, q.corner[k])) return 1;
    for (int k = 0; k < 8; ++k)
        if (cornerInside(q, p.corner[k])) return 1;
    return 0;
}
