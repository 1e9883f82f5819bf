#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. The Director owns one and the Scheduler calls its update(dt)
// every frame (as a system-priority update entry, before every node update and timer).
// It retains each running action; it does not retain the nodes, which remove their actions when
// they clean up or die. During update it keeps the action being stepped and its node alive, so an
// action may remove itself, other actions, or its node.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts the action on the node (startWithTarget). `paused` holds it until resumeTarget when
    // the node has no actions yet; otherwise the node's current paused state applies.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag on the node.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused node once. Actions added during the update start at
    // the next one.
    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<Action*> actions;
        bool paused = false;
    };

    void removeActionAt(Entry& entry, std::size_t index);
    void dropEntryIfEmpty(Node* target);

    std::unordered_map<const Node*, std::shared_ptr<Entry>> entries_;
    // Targets in the order they got their first action, for a deterministic update order.
    std::vector<Node*> order_;
};

} // namespace engine
