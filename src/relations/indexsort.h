// The index sort engine: the keys of one index build, split into segments that fit a fixed
// memory budget, each sorted in memory by a Shell sort; all but the last segment are kept in
// a sort work file, and the sorted segments are merged into OrderList. Keys never move; only
// the person numbers of OrderList do.
#pragma once

#include <string>
#include <vector>

namespace kv {

// The engine's state of one build.
struct SortEngine {
    int SortCount = 0;              // N, keys (the highest person number)
    int KeyLength = 0;              // K, bytes per key
    int SegmentSize = 0;            // S, keys per segment
    int SortSegments = 0;           // the segment being handled (0 the short first one)
    int SortOk = -1;                // 0 after an error
    std::vector<std::string> Slots; // 1..S: the keys of the current segment, record order
    // The sort work file: its path, file number (0 none) and folder.
    std::string WorkPath;
    int WorkFile = 0;
};
extern SortEngine Sorter;

// Keys of K bytes for N persons: the segment size from the memory budget, the key slots and,
// when the keys need more than one segment, the sort work file made to its full size in the
// setup's work folder, else in the system's temporary folder (XXXXM004 or INDXM008 name the
// folder that failed). False when no work file could be made: nothing is sorted then.
bool SetUpIndexSort(int n, int k);
// "SEGMENT" sorts the order-list entries of the current segment; "MERGE" merges every
// segment into OrderList; "CLEANUP" closes and deletes the work file and releases the slots.
void SortIndexKeys(const std::string& request);
// Stores the key of record r (1..N) into its segment's slot and, after each complete segment,
// sorts it and keeps all but the last in the work file.
void FeedIndexKey(int r, const std::string& key);

// The refresh of the sort statistics: the phase time, then the form's panel.
void ShowIndexProgress();

// The segment size for N keys of K bytes.
int indexSegmentSize(int n, int k);

} // namespace kv
