/*
 * Keeps pairs in insertion order in a vector, with an index from each key's text to its position
 * there. Access by key goes through the index, while listing reads the vector alone. Changes must
 * keep both in step, or a stale position would yield another key's value.
 */
#include "data_internal.h"
#include "fw/exceptions.h"

namespace fw {

Dictionary::Dictionary() : d_(std::make_shared<detail::DictionaryData>()) {}

Variant Dictionary::Value(const Variant& key) const {
  auto it = d_->index.find(detail::KeyText(key));
  if (it == d_->index.end()) throw KeyNotFoundException("no such key: " + key.StringValue());
  return d_->pairs[it->second].second;
}

void Dictionary::SetValue(const Variant& key, const Variant& value) {
  std::string k = detail::KeyText(key);
  auto it = d_->index.find(k);
  if (it != d_->index.end()) {
    // Overwriting keeps the pair's place and the key as first stored.
    d_->pairs[it->second].second = value;
    return;
  }
  // The size before appending is the new pair's position: with two stored, the third gets 2.
  d_->index.emplace(std::move(k), d_->pairs.size());
  d_->pairs.emplace_back(key, value);
}

bool Dictionary::HasKey(const Variant& key) const { return d_->index.count(detail::KeyText(key)) != 0; }

Variant Dictionary::Lookup(const Variant& key, const Variant& defaultValue) const {
  auto it = d_->index.find(detail::KeyText(key));
  return it == d_->index.end() ? defaultValue : d_->pairs[it->second].second;
}

void Dictionary::Remove(const Variant& key) {
  auto it = d_->index.find(detail::KeyText(key));
  if (it == d_->index.end()) throw KeyNotFoundException("no such key: " + key.StringValue());
  const size_t pos = it->second;
  d_->index.erase(it);
  d_->pairs.erase(d_->pairs.begin() + static_cast<std::ptrdiff_t>(pos));
  // Later pairs moved down one: removing position 0 of three turns 1 and 2 into 0 and 1.
  for (auto& [k, p] : d_->index)
    if (p > pos) --p;
}

size_t Dictionary::Count() const { return d_->pairs.size(); }

Variant Dictionary::Key(size_t index) const {
  if (index >= d_->pairs.size()) throw OutOfBoundsException("dictionary index out of range");
  return d_->pairs[index].first;
}

std::vector<Variant> Dictionary::Keys() const {
  std::vector<Variant> keys;
  for (const auto& p : d_->pairs) keys.push_back(p.first);
  return keys;
}

std::vector<Variant> Dictionary::Values() const {
  std::vector<Variant> values;
  for (const auto& p : d_->pairs) values.push_back(p.second);
  return values;
}

void Dictionary::Clear() {
  d_->pairs.clear();
  d_->index.clear();
}

Dictionary Dictionary::Clone() const {
  // Contents are copied, not the pointer, so later additions or removals in one don't show in the
  // other.
  Dictionary copy;
  *copy.d_ = *d_;
  return copy;
}

}  // namespace fw
