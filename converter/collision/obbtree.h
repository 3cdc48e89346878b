// Oriented boxes from cleaned "obb_" objects, and the bounding-sphere tree
// over them that the .m3d file ends with (write/meshfile.h writes it).
#pragma once
#include <cstdint>

constexpr int kMaxOrientedBoxes = 1000;

struct OrientedBox {
    int32_t center[3];
    int32_t halfAxis[3][3];
    int32_t next;  // next record of the list holding this one, -1 at the end
};

extern OrientedBox orientedBoxes[kMaxOrientedBoxes];
extern int orientedBoxCount;
extern int32_t orientedBoxList;  // head of the list of all boxes, -1 when empty

struct BoundingSphere {
    int32_t center[3];
    int32_t radius;
    int32_t halfExtent[3];
};

// Builds the oriented box of an object with 8 distinct vertices and 6 faces,
// and puts it at the front of orientedBoxList.
void buildOrientedBox(int object, int32_t cx, int32_t cy, int32_t cz);
// Splits a list on an axis: centres strictly below value go to low.
void splitList(int32_t head, int axis, int32_t value, int32_t* low, int32_t* high);
BoundingSphere boundingSphere(int32_t head);

// A node of the tree: the sphere around the boxes under it, and either the
// list of boxes of a leaf or its two halves.
struct TreeNode {
    BoundingSphere sphere;
    int32_t leaf;       // head of the leaf's list of boxes; -1 for a split node
    int32_t low, high;  // a split node's halves (nodes); -1 for a leaf
};
// Every split leaves two non-empty halves: at most 2n - 1 nodes for n boxes.
constexpr int kMaxTreeNodes = 2 * kMaxOrientedBoxes - 1;
extern TreeNode treeNodes[kMaxTreeNodes];
extern int treeNodeCount;

// Builds the tree of the boxes of a non-empty list, relinking the boxes
// into the lists of its leaves; returns the root node. Each node's boxes are
// split on the axis of its greatest extent (then the next) around the
// sphere's centre, until a split leaves one side empty.
int32_t buildCollisionTree(int32_t head);
