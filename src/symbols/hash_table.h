#pragma once
// A chained hash table with string or integer keys. The bucket count is a
// power of two, never below 32; the table grows and shrinks by itself, but
// looks at its fill only on every seventeenth insert or removal (fewer for
// large tables), so small tables change size rarely. The compiler's one
// instance is the keyword table, which maps keywords to token codes without
// regard to case.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace orc {

// How an entry holds its key.
enum class KeyType : uint8_t {
  none = 0,
  pointer = 1,  // the caller's text, which must outlive the entry
  integer = 2,
  copy = 4,     // a copy of the text, owned by the entry
};

// How an entry holds its value.
enum class ValueKind : uint8_t {
  none = 0,
  pointer = 1,  // the caller's pointer
  integer = 2,  // the keyword table stores token codes so
  copy = 4,     // a copy of a text, owned by the entry
};

// A key as handed to the table: the text for key types 1 and 4, the number
// for key type 2.
struct HashKey {
  HashKey(std::string_view textIn) : text(textIn) {}
  HashKey(const char* textIn) : text(textIn) {}
  HashKey(const std::string& textIn) : text(textIn) {}
  HashKey(int32_t numberIn) : number(numberIn) {}
  std::string_view text;
  int32_t number = 0;
};

// A value as handed to the table; only the member of the chosen kind counts.
struct HashValue {
  static HashValue ofPointer(const void* p) { HashValue v; v.pointer = p; return v; }
  static HashValue ofInteger(int32_t n) { HashValue v; v.number = n; return v; }
  static HashValue ofText(std::string_view t) { HashValue v; v.text = t; return v; }
  const void* pointer = nullptr;
  int32_t number = 0;
  std::string_view text;
};

struct HashEntry {
  HashEntry* next = nullptr;   // next entry of the same bucket
  uint32_t fullHash = 0;       // the key's hash before masking
  KeyType keyType = KeyType::none;
  std::string_view keyPointer; // key type 1
  int32_t keyInteger = 0;      // key type 2
  std::string keyCopy;         // key type 4
  ValueKind valueKind = ValueKind::none;
  const void* valuePointer = nullptr;  // value kind 1
  int32_t valueInteger = 0;            // value kind 2
  std::string valueCopy;               // value kind 4

  // The key text of a string key (types 1 and 4).
  std::string_view keyText() const { return keyType == KeyType::copy ? std::string_view(keyCopy) : keyPointer; }
};

// String comparison: 0 when equal.
using HashCompare = int (*)(std::string_view a, std::string_view b);
// String hash: returns the bucket and stores the unmasked hash.
using HashFunction = uint32_t (*)(std::string_view text, uint32_t bucketCount, uint32_t& fullHash);

// Case-sensitive and case-blind (ASCII letters) comparisons for `compare`.
int compareExact(std::string_view a, std::string_view b);
int compareNoCase(std::string_view a, std::string_view b);
// The string hash: from 5381, hash * 33 + upper-case(c) for every character,
// wrapping in 32 bits; upper-casing puts names differing in case together.
uint32_t hashName(std::string_view text, uint32_t bucketCount, uint32_t& fullHash);
// The hash of an integer key: its decimal text, hashed without upper-casing.
uint32_t hashInteger(int32_t key, uint32_t bucketCount, uint32_t& fullHash);

inline constexpr uint32_t kMinBucketCount = 32;
// `flags` bit: insert without looking for the key, so equal keys coexist.
inline constexpr int32_t kHashAllowDuplicates = 2;

struct HashTable {
  HashTable() = default;
  HashTable(const HashTable&) = delete;  // the chains point into `pool`
  HashTable& operator=(const HashTable&) = delete;

  HashCompare compare = compareExact;
  HashFunction hash = hashName;
  int32_t flags = 0;
  uint32_t bucketCount = kMinBucketCount;
  uint32_t entryCount = 0;
  uint32_t usedBuckets = 0;    // buckets whose chain is not empty
  uint32_t opsSinceCheck = 0;  // resize checks since the last decision
  std::vector<HashEntry*> buckets = std::vector<HashEntry*>(kMinBucketCount, nullptr);
  // Storage of the entries: a deque keeps their addresses fixed; removed
  // entries wait in `freeEntries` for the next insert.
  std::deque<HashEntry> pool;
  std::vector<HashEntry*> freeEntries;
};

struct HashFindResult {
  const HashEntry* entry = nullptr;     // the first match, or null
  const HashEntry* previous = nullptr;  // the entry before it in its chain; null at the head
  uint32_t bucket = 0;
  uint32_t fullHash = 0;
};

// Finds the first entry of `keyType` whose key equals `key`; an absent table
// finds nothing (the hash values are then 0).
HashFindResult hashFind(KeyType keyType, const HashTable* table, HashKey key);
// Inserts, or replaces the key and value of the entry with an equal key
// (unless kHashAllowDuplicates is set). Returns 1.
int hashInsert(HashTable& table, KeyType keyType, HashKey key, ValueKind valueKind, HashValue value);
// Removes the first entry with an equal key: 1 when one was removed, else 0.
int hashRemove(HashTable& table, KeyType keyType, HashKey key);
// The resize check run by every insert (growing) and removal (shrinking).
void hashResize(HashTable& table, bool growing);

}  // namespace orc
