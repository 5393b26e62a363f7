/*
 * Keeps the entries in an ordered vector, with a hash map from each key to its position there:
 * lookups go through the map, iteration follows the vector. Insertion and removal must update
 * both, or the map would lead to the wrong entry.
 */
#include "base/Dictionary.h"

#include "base/Log.h"
#include "base/String.h"

namespace lark {

Dictionary* Dictionary::create() { return createAutoreleased<Dictionary>(); }

Dictionary::~Dictionary() { removeAllObjects(); }

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        log("Dictionary: null value for key \"%s\" not set", key.c_str());
        return;
    }
    // Retained before the old value is released, so setting the same object again under its key
    // cannot delete it.
    object->retain();
    auto it = index_.find(key);
    if (it != index_.end()) {
        Ref* old = entries_[it->second].second;
        entries_[it->second].second = object;
        old->release();
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, object);
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : entries_[it->second].second;
}

std::string Dictionary::stringForKey(const std::string& key) const {
    auto* s = objectForKeyAs<String>(key);
    return s ? s->str() : std::string();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    size_t i = it->second;
    Ref* old = entries_[i].second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    // Entries behind the erased one moved down a place, so their stored positions follow: removing
    // position 1 of 4 turns 2 and 3 into 1 and 2.
    for (auto& [k, idx] : index_)
        if (idx > i) --idx;
    old->release();
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    old.swap(entries_);
    index_.clear();
    for (auto& e : old) e.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (auto& e : entries_) keys.push_back(e.first);
    return keys;
}

}  // namespace lark
