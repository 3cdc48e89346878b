// The collision tree block of the .m3d file.
#include "collision/obbtree.h"
#include "write/meshfile.h"
#include "write/textout.h"

// The leaf's boxes form a list linked through next and ending at -1; each box gives one line of
// twelve numbers: its centre, then its three half-axis vectors.
static void writeObbLeaf(int32_t head) {
    meshText("Obb\n");
    for (int32_t i = head; i != -1; i = orientedBoxes[i].next) {
        const OrientedBox& b = orientedBoxes[i];
        for (int a = 0; a < 3; ++a) {
            meshChar(' ');
            meshInt(b.center[a]);
        }
        for (int k = 0; k < 3; ++k)
            for (int a = 0; a < 3; ++a) {
                meshChar(' ');
                meshInt(b.halfAxis[k][a]);
            }
        meshChar('\n');
    }
}

// Writes the node's bounding sphere (centre, radius), then in parentheses either its leaf's boxes
// or its low and high children separated by "|"; the recursion is as deep as the tree.
static void writeTreeNode(int32_t index) {
    const TreeNode& node = treeNodes[index];
    meshText("Sph\n");
    for (int a = 0; a < 3; ++a) {
        meshChar(' ');
        meshInt(node.sphere.center[a]);
    }
    meshChar(' ');
    meshInt(node.sphere.radius);
    meshChar('\n');
    meshText("(\n");
    if (node.leaf != -1) {
        writeObbLeaf(node.leaf);
    } else {
        writeTreeNode(node.low);
        meshText("|\n");
        writeTreeNode(node.high);
    }
    meshText(")\n");
}

void writeCollisionTree(int32_t root) {
    // The block's opening line of six zeros comes before the root node.
    meshText("coll obb {\n 0 0 0 0 0 0\n");
    writeTreeNode(root);
    meshText("}\n");
}
