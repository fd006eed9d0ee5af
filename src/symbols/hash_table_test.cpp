/*
 * Checks the hash table through its functions and its counters: hashing, lookup, replacement,
 * duplicates, ownership of copies, removal and resizing. Each test builds its own table, so none
 * depends on another. The resize tests count operations exactly, and their numbers follow from the
 * check running before an insert is linked but after a removal is unlinked. They also recount the
 * chains, so an entry misfiled or miscounted in a rehash shows up beside the lookups.
 */
#include "symbols/hash_table.h"

#include <gtest/gtest.h>

#include <string>

#include "lex/lexer.h"

namespace orc {
namespace {

// Walks every chain and checks the counters against what is really there:
// each entry sits in the bucket its full hash selects.
void expectConsistent(const HashTable& table) {
  // A fatal failure leaves only this helper, not the calling test; it keeps the loop below from
  // indexing past the array.
  ASSERT_EQ(table.buckets.size(), table.bucketCount);
  ASSERT_EQ(table.bucketCount & (table.bucketCount - 1), 0u) << "bucket count must be a power of two";
  uint32_t entries = 0;
  uint32_t used = 0;
  for (uint32_t bucket = 0; bucket < table.bucketCount; ++bucket) {
    if (table.buckets[bucket] != nullptr) ++used;
    for (const HashEntry* entry = table.buckets[bucket]; entry != nullptr; entry = entry->next) {
      EXPECT_EQ(entry->fullHash & (table.bucketCount - 1), bucket);
      ++entries;
    }
  }
  EXPECT_EQ(entries, table.entryCount);
  EXPECT_EQ(used, table.usedBuckets);
}

// An absent key reads as -1, which cannot be told from a stored -1; an entry of another value kind
// reads as 0.
int32_t integerValue(const HashTable& table, KeyType keyType, HashKey key) {
  const HashEntry* entry = hashFind(keyType, &table, key).entry;
  return entry == nullptr ? -1 : entry->valueInteger;
}

void insertInteger(HashTable& table, int32_t key, int32_t value) {
  hashInsert(table, KeyType::integer, key, ValueKind::integer, HashValue::ofInteger(value));
}

TEST(HashTableHash, FollowsTheTimes33SchemeOnUpperCase) {
  uint32_t fullHash = 0;
  // 5381 * 33 + 'A' = 177638, and 177638 & 31 = 6.
  EXPECT_EQ(hashName("a", 32, fullHash), 6u);
  EXPECT_EQ(fullHash, 177638u);
  uint32_t upper = 0;
  hashName("WHILE", 32, upper);
  hashName("wHiLe", 32, fullHash);
  EXPECT_EQ(upper, fullHash);
  // An integer key hashes its decimal text "-5" as it stands:
  // (5381 * 33 + '-') * 33 + '5' = 5861447.
  EXPECT_EQ(hashInteger(-5, 64, fullHash), 5861447u & 63);
  EXPECT_EQ(fullHash, 5861447u);
  hashInteger(-2147483647 - 1, 32, fullHash);
  uint32_t expected = 5381;
  for (char ch : std::string("-2147483648")) expected = expected * 33 + static_cast<unsigned char>(ch);
  EXPECT_EQ(fullHash, expected);
}

// Works because hashName folds case too: each spelling lands in the same bucket with the same full
// hash before compareNoCase is asked.
TEST(HashTableFind, CaseBlindKeysShareOneEntry) {
  HashTable table;
  table.compare = compareNoCase;
  hashInsert(table, KeyType::copy, "while", ValueKind::integer, HashValue::ofInteger(55));
  HashFindResult lower = hashFind(KeyType::copy, &table, "while");
  for (const char* spelling : {"WHILE", "While", "wHILe"}) {
    HashFindResult found = hashFind(KeyType::copy, &table, spelling);
    EXPECT_EQ(found.entry, lower.entry) << spelling;
    EXPECT_EQ(found.bucket, lower.bucket) << spelling;
  }
  ASSERT_NE(lower.entry, nullptr);
  EXPECT_EQ(lower.entry->valueInteger, 55);
  EXPECT_EQ(hashFind(KeyType::copy, &table, "whilst").entry, nullptr);
  // The key type is part of the match.
  EXPECT_EQ(hashFind(KeyType::pointer, &table, "while").entry, nullptr);
  EXPECT_EQ(hashFind(KeyType::copy, nullptr, "while").entry, nullptr);
}

// Both spellings have the same full hash, so here only compareExact keeps them apart.
TEST(HashTableFind, ExactComparisonTellsCaseApart) {
  HashTable table;
  hashInsert(table, KeyType::copy, "Name", ValueKind::integer, HashValue::ofInteger(1));
  EXPECT_EQ(integerValue(table, KeyType::copy, "Name"), 1);
  EXPECT_EQ(integerValue(table, KeyType::copy, "NAME"), -1);
}

TEST(HashTableFind, ReportsThePreviousEntryOfTheChain) {
  HashTable table;
  // Two keys of one bucket: the later one becomes the chain head.
  uint32_t first = 0;
  uint32_t bucketOfZero = hashInteger(0, 32, first);
  int32_t partner = 1;
  uint32_t ignored = 0;
  while (hashInteger(partner, 32, ignored) != bucketOfZero) ++partner;
  // Order matters: 0 goes in first, and the partner is then linked ahead of it, so the chain reads
  // partner, 0.
  insertInteger(table, 0, 10);
  insertInteger(table, partner, 20);
  HashFindResult head = hashFind(KeyType::integer, &table, partner);
  HashFindResult second = hashFind(KeyType::integer, &table, 0);
  EXPECT_EQ(head.previous, nullptr);
  EXPECT_EQ(second.previous, head.entry);
  EXPECT_EQ(table.usedBuckets, 1u);
}

TEST(HashTableInsert, ExistingKeyIsReplacedInItsEntry) {
  HashTable table;
  table.compare = compareNoCase;
  hashInsert(table, KeyType::copy, "defined", ValueKind::integer, HashValue::ofInteger(87));
  hashInsert(table, KeyType::copy, "DEFINED", ValueKind::integer, HashValue::ofInteger(88));
  EXPECT_EQ(table.entryCount, 1u);
  const HashEntry* entry = hashFind(KeyType::copy, &table, "defined").entry;
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->valueInteger, 88);
  // The key is rewritten along with the value, so the spelling of the latest insert remains.
  EXPECT_EQ(entry->keyText(), "DEFINED");
}

TEST(HashTableInsert, DuplicateFlagKeepsBothAndFindsTheNewer) {
  HashTable table;
  table.flags = kHashAllowDuplicates;
  insertInteger(table, 7, 1);
  insertInteger(table, 7, 2);
  EXPECT_EQ(table.entryCount, 2u);
  EXPECT_EQ(integerValue(table, KeyType::integer, 7), 2);
  // Removal takes the first match, which is the newer entry, and uncovers the older one.
  EXPECT_EQ(hashRemove(table, KeyType::integer, 7), 1);
  EXPECT_EQ(integerValue(table, KeyType::integer, 7), 1);
}

TEST(HashTableInsert, CopiesOwnTheirTextPointersDoNot) {
  HashTable table;
  std::string key = "alpha";
  std::string value = "first";
  const char* caller = "caller's";
  hashInsert(table, KeyType::copy, key, ValueKind::copy, HashValue::ofText(value));
  hashInsert(table, KeyType::pointer, "beta", ValueKind::pointer, HashValue::ofPointer(caller));
  // Changing the caller's strings would show through if the table had kept views of them.
  key = "xxxxx";
  value = "changed";
  const HashEntry* alpha = hashFind(KeyType::copy, &table, "alpha").entry;
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->valueCopy, "first");
  const HashEntry* beta = hashFind(KeyType::pointer, &table, "beta").entry;
  ASSERT_NE(beta, nullptr);
  EXPECT_EQ(beta->valuePointer, caller);
  // A value kind outside 1, 2 and 4 stores nothing.
  hashInsert(table, KeyType::integer, 3, ValueKind::none, HashValue::ofInteger(9));
  const HashEntry* three = hashFind(KeyType::integer, &table, 3).entry;
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(three->valueInteger, 0);
}

TEST(HashTableRemove, OnlyEntryOfAChainFreesItsBucket) {
  HashTable table;
  insertInteger(table, 1, 1);
  // Keys 1 and 2 hash to 177622 and 177623, buckets 22 and 23, so each is alone in its chain.
  insertInteger(table, 2, 2);
  ASSERT_EQ(table.usedBuckets, 2u);
  EXPECT_EQ(hashRemove(table, KeyType::integer, 1), 1);
  EXPECT_EQ(table.usedBuckets, 1u);
  EXPECT_EQ(table.entryCount, 1u);
  EXPECT_EQ(integerValue(table, KeyType::integer, 1), -1);
  EXPECT_EQ(integerValue(table, KeyType::integer, 2), 2);
  expectConsistent(table);
}

TEST(HashTableRemove, AbsentKeyChangesNothing) {
  HashTable table;
  insertInteger(table, 1, 1);
  uint32_t ops = table.opsSinceCheck;
  EXPECT_EQ(hashRemove(table, KeyType::integer, 99), 0);
  // The text "1" has the same hash as the number 1, and only the key type stops the match.
  EXPECT_EQ(hashRemove(table, KeyType::copy, "1"), 0);
  EXPECT_EQ(table.entryCount, 1u);
  EXPECT_EQ(table.usedBuckets, 1u);
  // A removal that finds nothing returns before hashResize, so it does not advance the counter.
  EXPECT_EQ(table.opsSinceCheck, ops);
}

// The keyword table starts with 32 buckets and grows exactly once, to 64,
// when the 52nd keyword goes in.
TEST(HashTableResize, KeywordTableGrowsOnceAtThe52ndKeyword) {
  HashTable table;
  table.compare = compareNoCase;
  // This is not the kHashAllowDuplicates bit, which is 2, so an insert still looks for its key
  // first.
  table.flags = 1;
  int inserted = 0;
  for (const Keyword& keyword : kKeywords) {
    hashInsert(table, KeyType::copy, keyword.spelling, ValueKind::integer, HashValue::ofInteger(keyword.code));
    ++inserted;
    // Decisions fall at inserts 18, 35 and 52, where the table holds 17, 34 and 51 entries before
    // linking; only 51 reaches the growth point of 35.
    EXPECT_EQ(table.bucketCount, inserted < 52 ? 32u : 64u) << "after keyword " << inserted;
  }
  EXPECT_EQ(table.entryCount, 66u);
  expectConsistent(table);
  for (const Keyword& keyword : kKeywords)
    EXPECT_EQ(integerValue(table, KeyType::copy, keyword.spelling), keyword.code) << keyword.spelling;
}

TEST(HashTableResize, DefinedComesAndGoesWithoutDisturbingKeywords) {
  HashTable table;
  table.compare = compareNoCase;
  table.flags = 1;
  for (const Keyword& keyword : kKeywords)
    hashInsert(table, KeyType::copy, keyword.spelling, ValueKind::integer, HashValue::ofInteger(keyword.code));
  for (int round = 0; round < 100; ++round) {
    // With 64 buckets, growth needs 70 entries and shrinking 58 or fewer. An insert here is
    // checked at 66 entries and a removal also at 66, so the decisions taken during the rounds
    // leave the size alone.
    hashInsert(table, KeyType::copy, kDefinedWord, ValueKind::integer, HashValue::ofInteger(TK_DEFINED));
    ASSERT_EQ(integerValue(table, KeyType::copy, "DEFINED"), TK_DEFINED);
    ASSERT_EQ(hashRemove(table, KeyType::copy, kDefinedWord), 1);
  }
  EXPECT_EQ(table.entryCount, 66u);
  EXPECT_EQ(table.bucketCount, 64u);
  EXPECT_EQ(integerValue(table, KeyType::copy, "defined"), -1);
  for (const Keyword& keyword : kKeywords)
    EXPECT_EQ(integerValue(table, KeyType::copy, keyword.spelling), keyword.code) << keyword.spelling;
  expectConsistent(table);
}

TEST(HashTableResize, NeverShrinksBelow32Buckets) {
  HashTable table;
  for (int32_t key = 0; key < 40; ++key) insertInteger(table, key, key);
  // The five checks left over from the inserts make the 12th removal the first decision. It finds
  // 28 entries, below 32 - 3 = 29, but half of 32 is under kMinBucketCount, so nothing is
  // rehashed.
  for (int32_t key = 0; key < 39; ++key) ASSERT_EQ(hashRemove(table, KeyType::integer, key), 1);
  EXPECT_EQ(table.bucketCount, 32u);
  EXPECT_EQ(table.entryCount, 1u);
  expectConsistent(table);
}

// A large table grows in steps, checks its fill every bucketCount / 16
// operations once it has 272 buckets or more, and shrinks again as entries
// go; every entry stays findable throughout.
TEST(HashTableResize, GrowsAndShrinksKeepingEveryEntry) {
  HashTable table;
  constexpr int32_t kCount = 5000;
  uint32_t largest = 0;
  for (int32_t key = 0; key < kCount; ++key) {
    insertInteger(table, key * 7 - 1000, key);
    largest = table.bucketCount > largest ? table.bucketCount : largest;
  }
  expectConsistent(table);
  // 1024 buckets double at the first decision that finds at least 1024 + 102 = 1126 entries, well
  // before 5000 inserts.
  EXPECT_GE(largest, 2048u);
  for (int32_t key = 0; key < kCount; ++key) ASSERT_EQ(integerValue(table, KeyType::integer, key * 7 - 1000), key);
  // Leaves ten entries, so the table goes through shrinking rehashes before the survivors are
  // looked up again.
  for (int32_t key = 0; key < kCount - 10; ++key) ASSERT_EQ(hashRemove(table, KeyType::integer, key * 7 - 1000), 1);
  expectConsistent(table);
  EXPECT_LT(table.bucketCount, largest);
  for (int32_t key = kCount - 10; key < kCount; ++key)
    EXPECT_EQ(integerValue(table, KeyType::integer, key * 7 - 1000), key);
}

// The resize check looks at the fill only when more than 16 checks have
// passed: 35 entries in 32 buckets (the growth point 32 + 3) wait for the
// 17th check after the last decision.
TEST(HashTableResize, DecidesOnlyAfterTheInterval) {
  HashTable table;
  for (int32_t key = 0; key < 35; ++key) insertInteger(table, key, key);
  // Decisions fell at the 18th insert (17 checks with entries present) and the
  // 35th; neither found 35 entries before inserting.
  EXPECT_EQ(table.bucketCount, 32u);
  EXPECT_EQ(table.opsSinceCheck, 0u);
  // These 16 checks only reach the interval; a decision needs more than 16, so 51 entries still
  // sit in 32 buckets.
  for (int32_t key = 35; key < 51; ++key) insertInteger(table, key, key);
  EXPECT_EQ(table.bucketCount, 32u);
  // The 17th check sees 51 entries, at least 35, and doubles the table before this one is linked.
  insertInteger(table, 51, 51);
  EXPECT_EQ(table.bucketCount, 64u);
  expectConsistent(table);
}

}  // namespace
}  // namespace orc
