/*
 * Stores, finds and removes keyed values in chains of entries hung from an array of buckets. A
 * lookup hashes the key for the present bucket count, then walks one chain comparing key type and
 * key. An insert runs the resize check before it picks a bucket, and a removal runs it after
 * unlinking, because a resize relinks the chains and makes earlier bucket numbers and predecessors
 * stale. Entries keep their address from insert to removal, and removed ones are reused before the
 * pool grows.
 */
#include "symbols/hash_table.h"

#include <charconv>

#include "platform/paths.h"
#include "symbols/name_hash.h"

namespace orc {
namespace {

constexpr uint32_t kHashSeed = kNameHashSeed;


// An entry matches when its key type is the wanted one and its key is equal:
// string keys compare the full hash first, so most strangers cost no
// string comparison.
bool entryMatches(const HashTable& table, const HashEntry& entry, KeyType keyType, const HashKey& key,
                  uint32_t fullHash) {
  if (entry.keyType != keyType) return false;
  if (keyType == KeyType::integer) return entry.keyInteger == key.number;
  // The hash shortcut holds only if keys that `compare` calls equal also hash equal; hashName
  // ignores case, so it suits both compareNoCase and compareExact.
  return entry.fullHash == fullHash && table.compare(key.text, entry.keyText()) == 0;
}

// The bucket and full hash of `key` for the table's present bucket count.
uint32_t hashKey(const HashTable& table, KeyType keyType, const HashKey& key, uint32_t& fullHash) {
  if (keyType == KeyType::integer) return hashInteger(key.number, table.bucketCount, fullHash);
  return table.hash(key.text, table.bucketCount, fullHash);
}

struct FoundEntry {
  HashEntry* entry = nullptr;
  HashEntry* previous = nullptr;
  uint32_t bucket = 0;
  uint32_t fullHash = 0;
};

// Walks the key's chain from its head; the first match wins.
FoundEntry findEntry(const HashTable& table, KeyType keyType, const HashKey& key) {
  FoundEntry found;
  found.bucket = hashKey(table, keyType, key, found.fullHash);
  HashEntry* previous = nullptr;
  for (HashEntry* entry = table.buckets[found.bucket]; entry != nullptr; entry = entry->next) {
    if (entryMatches(table, *entry, keyType, key, found.fullHash)) {
      found.entry = entry;
      found.previous = previous;
      return found;
    }
    previous = entry;
  }
  return found;
}

// A zeroed entry, reusing one that a removal gave back.
HashEntry* allocateEntry(HashTable& table) {
  if (table.freeEntries.empty()) return &table.pool.emplace_back();
  HashEntry* entry = table.freeEntries.back();
  table.freeEntries.pop_back();
  return entry;
}

// Releases an unlinked entry: its copies go, and the entry waits for reuse.
void releaseEntry(HashTable& table, HashEntry* entry) {
  *entry = HashEntry{};
  table.freeEntries.push_back(entry);
}

// Stores key and value into an entry, dropping any copies it held before.
void storeKeyAndValue(HashEntry& entry, KeyType keyType, const HashKey& key, ValueKind valueKind,
                      const HashValue& value) {
  // fullHash is left alone: a new entry gets it from hashInsert, and a replaced one has an equal
  // key and so the same hash.
  entry.keyType = keyType;
  entry.keyPointer = keyType == KeyType::pointer ? key.text : std::string_view();
  entry.keyInteger = keyType == KeyType::integer ? key.number : 0;
  entry.keyCopy = keyType == KeyType::copy ? std::string(key.text) : std::string();
  entry.valueKind = valueKind;
  entry.valuePointer = valueKind == ValueKind::pointer ? value.pointer : nullptr;
  entry.valueInteger = valueKind == ValueKind::integer ? value.number : 0;
  entry.valueCopy = valueKind == ValueKind::copy ? std::string(value.text) : std::string();
}

// Moves every entry to the head of its chain in a new array of `newCount`
// buckets, walking the old buckets in order and each chain from its head.
void rehash(HashTable& table, uint32_t newCount) {
  std::vector<HashEntry*> fresh(newCount, nullptr);
  uint32_t entries = 0;
  uint32_t used = 0;
  for (HashEntry* head : table.buckets) {
    for (HashEntry* entry = head; entry != nullptr;) {
      // Saved first, since linking the entry into its new chain overwrites `next`.
      HashEntry* next = entry->next;
      // Uses the stored hash without calling `hash` again, so a custom HashFunction must also
      // choose its bucket by masking the full hash. Going from 32 to 64 buckets, hash 177638 moves
      // from bucket 6 to 38.
      HashEntry*& slot = fresh[entry->fullHash & (newCount - 1)];
      if (slot == nullptr) ++used;
      entry->next = slot;
      slot = entry;
      ++entries;
      entry = next;
    }
  }
  table.buckets.swap(fresh);
  table.bucketCount = newCount;
  table.entryCount = entries;
  table.usedBuckets = used;
}

}  // namespace

int compareExact(std::string_view a, std::string_view b) { return a.compare(b); }

int compareNoCase(std::string_view a, std::string_view b) {
  size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    // Through unsigned char, bytes of 128 and above sort after ASCII instead of comparing as
    // negative.
    int left = static_cast<unsigned char>(upperAscii(a[i]));
    int right = static_cast<unsigned char>(upperAscii(b[i]));
    if (left != right) return left - right;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

uint32_t hashName(std::string_view text, uint32_t bucketCount, uint32_t& fullHash) {
  fullHash = nameHash(text);
  return fullHash & (bucketCount - 1);
}

uint32_t hashInteger(int32_t key, uint32_t bucketCount, uint32_t& fullHash) {
  // Room for the longest value, -2147483648, at 11 characters; to_chars writes no terminator, so
  // the loop stops at written.ptr.
  char digits[12];
  std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, key);
  uint32_t hash = kHashSeed;
  for (const char* p = digits; p != written.ptr; ++p) hash = hash * 33 + static_cast<unsigned char>(*p);
  fullHash = hash;
  // Key 5 gives 5381 * 33 + 53 = 177626, which is bucket 26 of 32.
  return hash & (bucketCount - 1);
}

HashFindResult hashFind(KeyType keyType, const HashTable* table, HashKey key) {
  HashFindResult result;
  if (table == nullptr) return result;
  FoundEntry found = findEntry(*table, keyType, key);
  result.entry = found.entry;
  result.previous = found.previous;
  result.bucket = found.bucket;
  result.fullHash = found.fullHash;
  return result;
}

int hashInsert(HashTable& table, KeyType keyType, HashKey key, ValueKind valueKind, HashValue value) {
  // The check sees the count without the new entry, and a replacement counts as an operation too.
  hashResize(table, true);
  FoundEntry found;
  if ((table.flags & kHashAllowDuplicates) == 0) {
    found = findEntry(table, keyType, key);
  } else {
    // Only the hash is computed; `entry` stays null, so a new entry is linked in ahead of older
    // equal keys.
    found.bucket = hashKey(table, keyType, key, found.fullHash);
  }
  HashEntry* entry = found.entry;
  if (entry == nullptr) {
    entry = allocateEntry(table);
    entry->fullHash = found.fullHash;
    HashEntry*& head = table.buckets[found.bucket];
    if (head == nullptr) ++table.usedBuckets;
    entry->next = head;
    head = entry;
    ++table.entryCount;
  }
  storeKeyAndValue(*entry, keyType, key, valueKind, value);
  return 1;
}

int hashRemove(HashTable& table, KeyType keyType, HashKey key) {
  FoundEntry found = findEntry(table, keyType, key);
  if (found.entry == nullptr) return 0;
  if (found.previous != nullptr) {
    found.previous->next = found.entry->next;
  } else {
    table.buckets[found.bucket] = found.entry->next;
    // The chain is empty now only if the removed head had no successor.
    if (found.entry->next == nullptr) --table.usedBuckets;
  }
  --table.entryCount;
  releaseEntry(table, found.entry);
  hashResize(table, false);
  return 1;
}

void hashResize(HashTable& table, bool growing) {
  // An empty table does not count the operation, so the first insert into a new table leaves
  // opsSinceCheck at 0.
  if (table.entryCount == 0 || table.usedBuckets == 0) return;
  ++table.opsSinceCheck;
  // With 256 buckets the interval is 16, with 512 it is 32; the decision falls on the operation
  // after it.
  uint32_t interval = table.bucketCount >= 272 ? table.bucketCount / 16 : 16;
  if (table.opsSinceCheck <= interval) return;
  table.opsSinceCheck = 0;
  uint32_t count = table.bucketCount;
  uint32_t newCount = 0;
  if (growing) {
    // 32 buckets grow at 32 + 3 = 35 entries, 64 at 64 + 6 = 70.
    if (table.entryCount < count + count / 10) return;
    newCount = count * 2;
  } else {
    // 64 buckets shrink at 64 - 6 = 58 entries or fewer.
    if (table.entryCount > count - count / 10) return;
    newCount = count / 2;
  }
  // Halving 32 gives 16, which is refused here.
  if (newCount < kMinBucketCount || newCount == count) return;
  rehash(table, newCount);
}

}  // namespace orc
