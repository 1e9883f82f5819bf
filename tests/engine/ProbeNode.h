#pragma once

#include "engine/2d/Node.h"

namespace engine::test {

// A node that reports its destruction, so a test sees what a removal or a dispatch kept alive.
class ProbeNode : public Node {
public:
    static ProbeNode* create(bool* destroyed) {
        auto* node = new ProbeNode(destroyed);
        node->init();
        node->autorelease();
        return node;
    }
    ~ProbeNode() override { *destroyed_ = true; }

private:
    explicit ProbeNode(bool* destroyed) : destroyed_(destroyed) {}
    bool* destroyed_;
};

} // namespace engine::test
