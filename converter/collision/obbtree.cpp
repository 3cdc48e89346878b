// Oriented boxes and the bounding-sphere tree.
#include "collision/obbtree.h"

#include <cmath>
#include <cstdlib>

#include "platform/console.h"
#include "scene/scene.h"

// The boxes are linked into lists through next. splitList rewrites those links, so each box is
// reached from one list at a time.
OrientedBox orientedBoxes[kMaxOrientedBoxes];
int orientedBoxCount;
int32_t orientedBoxList = -1;
TreeNode treeNodes[kMaxTreeNodes];
int treeNodeCount;

// Half an edge component, rounded toward minus infinity; -1, 0 and 1 become 0.
static int32_t halfEdge(int64_t d) {
    // The shift rounds toward minus infinity: 5 gives 2 and -5 gives -3. Any d from -2 to 3 gives
    // 0.
    int32_t h = (int32_t)(d >> 1);
    return h >= -1 && h <= 1 ? 0 : h;
}

// The centre comes from the caller. The axes use raw vertex indices 1, 3 and 4 of the object, not
// the merged numbering, so they depend on the vertex order in the file. Putting each box at the
// front leaves the list in reverse build order.
void buildOrientedBox(int object, int32_t cx, int32_t cy, int32_t cz) {
    const SceneObject& o = objects[object];
    progressMark('O');
    if (orientedBoxCount >= kMaxOrientedBoxes)
        stopConversion("erreur : capacite depassee : plus de %d boites orientees\n", kMaxOrientedBoxes);
    OrientedBox& box = orientedBoxes[orientedBoxCount];
    box.center[0] = cx;
    box.center[1] = cy;
    box.center[2] = cz;
    // vertices 1, 3 and 4 are taken as the corners next to vertex 0
    const SceneVertex& origin = vertices[o.firstVertex];
    const int adjacent[3] = {1, 3, 4};
    for (int k = 0; k < 3; ++k) {
        const SceneVertex& v = vertices[o.firstVertex + adjacent[k]];
        box.halfAxis[k][0] = halfEdge((int64_t)v.x - origin.x);
        box.halfAxis[k][1] = halfEdge((int64_t)v.y - origin.y);
        box.halfAxis[k][2] = halfEdge((int64_t)v.z - origin.z);
    }
    box.next = orientedBoxList;
    orientedBoxList = orientedBoxCount;
    ++orientedBoxCount;
}

void splitList(int32_t head, int axis, int32_t value, int32_t* low, int32_t* high) {
    *low = *high = -1;
    // Each box is pushed onto the front of its side, so both sides come out reversed. A centre
    // equal to value goes to high.
    for (int32_t i = head; i != -1;) {
        int32_t next = orientedBoxes[i].next;
        int32_t* side = orientedBoxes[i].center[axis] < value ? low : high;
        orientedBoxes[i].next = *side;
        *side = i;
        i = next;
    }
}

// head must not be -1, since its centre seeds the range. For each box and axis, the code adds the
// distance from the sphere centre to the absolute half-axis components. For example, an offset of
// (3, 0, 0) with half-axes (2, 0, 0), (0, 1, 0) and (0, 0, 1) gives (5, 1, 1), a squared length of
// 27 and a radius of 5 after truncation.
BoundingSphere boundingSphere(int32_t head) {
    BoundingSphere s;
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = orientedBoxes[head].center[a];
    for (int32_t i = head; i != -1; i = orientedBoxes[i].next)
        for (int a = 0; a < 3; ++a) {
            int64_t c = orientedBoxes[i].center[a];
            if (c < lo[a]) lo[a] = c;
            if (c > hi[a]) hi[a] = c;
        }
    for (int a = 0; a < 3; ++a) {
        s.center[a] = (int32_t)((lo[a] + hi[a]) >> 1);
        s.halfExtent[a] = (int32_t)((hi[a] - lo[a]) >> 1);
    }
    float largest = 0;
    for (int32_t i = head; i != -1; i = orientedBoxes[i].next) {
        const OrientedBox& b = orientedBoxes[i];
        float far[3];
        for (int a = 0; a < 3; ++a) {
            double sum = std::fabs((double)b.center[a] - s.center[a]);
            for (int k = 0; k < 3; ++k) sum += std::fabs((double)b.halfAxis[k][a]);
            far[a] = (float)sum;
        }
        float length2 = (float)((double)far[0] * far[0] + (double)far[1] * far[1] +
                                (double)far[2] * far[2]);
        if (length2 > largest) largest = length2;
    }
    double r = std::sqrt((double)largest);
    s.radius = r >= 2147483647.0 ? INT32_MAX : (int32_t)r;
    return s;
}

static int32_t buildTreeNode(int32_t head) {
    // The index is taken before recursion, so every node comes before its descendants and the root
    // is node 0.
    int32_t index = treeNodeCount++;
    BoundingSphere s = boundingSphere(head);
    // axes by decreasing half-extent; only a strictly greater one moves up
    int axis[3] = {0, 1, 2};
    auto extent = [&](int slot) { return s.halfExtent[axis[slot]]; };
    auto swapSlots = [&](int a, int b) {
        int t = axis[a];
        axis[a] = axis[b];
        axis[b] = t;
    };
    // Only a strictly greater extent moves up, so ties keep the lower axis first. Extents (4, 4,
    // 2) keep the order 0, 1, 2.
    if (extent(2) > extent(1)) swapSlots(1, 2);
    if (extent(2) > extent(0)) swapSlots(0, 2);
    if (extent(1) > extent(0)) swapSlots(0, 1);
    int32_t low, high, list = head;
    for (int slot = 0; slot < 3; ++slot) {
        splitList(list, axis[slot], s.center[axis[slot]], &low, &high);
        if (low != -1 && high != -1) break;
        // A split that leaves one side empty is retried on the next axis with that side's list.
        // That list holds all the node's boxes, relinked. If all three axes fail, the node becomes
        // a leaf holding every box.
        list = low != -1 ? low : high;
    }
    TreeNode& node = treeNodes[index];
    node.sphere = s;
    node.leaf = node.low = node.high = -1;
    if (low == -1 || high == -1) {
        node.leaf = low != -1 ? low : high;
    } else {
        // the halves' lists are apart: building one leaves the other as it is
        int32_t lowNode = buildTreeNode(low);
        int32_t highNode = buildTreeNode(high);
        treeNodes[index].low = lowNode;
        treeNodes[index].high = highNode;
    }
    return index;
}

int32_t buildCollisionTree(int32_t head) {
    // The count is reset so each build fills treeNodes from 0.
    treeNodeCount = 0;
    return buildTreeNode(head);
}
