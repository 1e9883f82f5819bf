/*
 * Keeps one entry for each node with running actions, holding its action list and paused flag, and
 * steps those actions on update. entries_ finds an entry by node and order_ fixes the stepping
 * order; a node is in both or in neither, so the two change together. Removal takes an action off
 * its list before calling its stop(), because that call may come back into the manager. Entries
 * sit in shared pointers so that a loop can go on using one that such a call has dropped.
 */
#include "engine/2d/ActionManager.h"

#include "engine/2d/Action.h"
#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!Log::check(action != nullptr && target != nullptr, "addAction: null action or target")) {
        return;
    }
    // For a node without an entry, operator[] inserts a null pointer, which the block below fills
    // in.
    auto& slot = entries_[target];
    if (!slot) {
        slot = std::make_shared<Entry>();
        slot->target = target;
        slot->paused = paused;
        order_.push_back(target);
    }
    // Listed twice, an action would be stepped twice in each update.
    if (!Log::check(std::find(slot->actions.begin(), slot->actions.end(), action) == slot->actions.end(),
                    "addAction: the action already runs on this node")) {
        return;
    }
    // Retain and list the action before starting it, so that anything startWithTarget calls
    // already finds it here and may remove it.
    action->retain();
    slot->actions.push_back(action);
    action->startWithTarget(target);
}

// Erases the action from the list, then stops it and gives back the retain taken in addAction. The
// index must be in range. Afterwards the action may be destroyed and the list changed by stop(),
// so callers must not reuse earlier iterators or the action pointer.
void ActionManager::removeActionAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
    action->release();
}

// Looks the node up afresh, because a stop() just before may have dropped or replaced its entry.
// The pointer serves only as a key and is not dereferenced. The paused flag goes with the entry.
void ActionManager::dropEntryIfEmpty(Node* target) {
    const auto it = entries_.find(target);
    if (it == entries_.end() || !it->second->actions.empty()) {
        return;
    }
    entries_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
}

void ActionManager::removeAllActions() {
    // A copy, since each removal below erases from order_.
    const std::vector<Node*> targets = order_;
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    const auto it = entries_.find(target);
    if (it == entries_.end()) {
        return;
    }
    // Take the entry out first: an action's stop() may add or remove actions.
    const std::shared_ptr<Entry> entry = it->second;
    entries_.erase(it);
    order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    std::vector<Action*> actions;
    // The swap also leaves the entry's own list empty, so a loop still holding this entry runs out
    // of actions.
    actions.swap(entry->actions);
    for (Action* action : actions) {
        action->stop();
        action->release();
    }
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    for (Node* target : order_) {
        Entry& entry = *entries_.at(target);
        const auto it = std::find(entry.actions.begin(), entry.actions.end(), action);
        if (it != entry.actions.end()) {
            removeActionAt(entry, static_cast<std::size_t>(it - entry.actions.begin()));
            dropEntryIfEmpty(target);
            // Return at once: the removal may have changed order_, which the loop is walking, and
            // destroyed the entry.
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    const auto it = entries_.find(target);
    if (it == entries_.end()) {
        return;
    }
    // Holding the entry keeps its list valid even if stop() drops the node from the map.
    const std::shared_ptr<Entry> entry = it->second;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i);
            dropEntryIfEmpty(target);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    const auto it = entries_.find(target);
    if (it == entries_.end()) {
        return;
    }
    const std::shared_ptr<Entry> entry = it->second;
    // The index moves on only past an action that stays. With tags 5, 5, 7 and tag 5 to remove, i
    // stays 0 for two removals, then steps over the 7 and the loop ends.
    for (std::size_t i = 0; i < entry->actions.size();) {
        if (entry->actions[i]->getTag() == tag) {
            removeActionAt(*entry, i);
        } else {
            ++i;
        }
    }
    dropEntryIfEmpty(target);
}

// The returned action is not retained for the caller.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const auto it = entries_.find(target);
    if (it == entries_.end()) {
        return nullptr;
    }
    for (Action* action : it->second->actions) {
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const auto it = entries_.find(target);
    return it == entries_.end() ? 0 : it->second->actions.size();
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t count = 0;
    for (const auto& [target, entry] : entries_) {
        count += entry->actions.size();
    }
    return count;
}

// Without an entry there is nowhere to keep the flag, so pausing a node that has no actions does
// nothing.
void ActionManager::pauseTarget(Node* target) {
    const auto it = entries_.find(target);
    if (it != entries_.end()) {
        it->second->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    const auto it = entries_.find(target);
    if (it != entries_.end()) {
        it->second->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const auto it = entries_.find(target);
    return it != entries_.end() && it->second->paused;
}

void ActionManager::update(float dt) {
    // Work from a snapshot: steps may add or remove actions and targets.
    std::vector<std::shared_ptr<Entry>> snapshot;
    snapshot.reserve(order_.size());
    for (Node* target : order_) {
        snapshot.push_back(entries_.at(target));
    }
    for (const auto& entry : snapshot) {
        const auto current = entries_.find(entry->target);
        // Comparing the pointers, not just the keys, also skips a node whose entry was dropped and
        // made anew during this update.
        if (current == entries_.end() || current->second != entry || entry->paused) {
            continue;
        }
        RefPtr<Node> keepTarget(entry->target);
        // The retained copy keeps each action alive through its step and isDone() even if it
        // removes itself, and leaves the loop unaffected by changes to the entry's list.
        std::vector<RefPtr<Action>> actions(entry->actions.begin(), entry->actions.end());
        for (const auto& action : actions) {
            // Skip what was removed meanwhile, and stop once the node is paused or its actions gone.
            const auto live = entries_.find(entry->target);
            if (live == entries_.end() || live->second != entry || entry->paused) {
                break;
            }
            if (std::find(entry->actions.begin(), entry->actions.end(), action.get()) ==
                entry->actions.end()) {
                continue;
            }
            action->step(dt);
            if (action->isDone()) {
                // Search again, as step() may have removed the action or shifted its index.
                const auto it = std::find(entry->actions.begin(), entry->actions.end(), action.get());
                if (it != entry->actions.end()) {
                    removeActionAt(*entry, static_cast<std::size_t>(it - entry->actions.begin()));
                }
            }
        }
        // Actions that finished above went through removeActionAt, which leaves an empty entry in
        // place; drop it here, unless the node now has another entry.
        if (entries_.count(entry->target) != 0 && entries_.at(entry->target) == entry) {
            dropEntryIfEmpty(entry->target);
        }
    }
}

} // namespace engine
