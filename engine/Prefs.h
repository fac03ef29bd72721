#pragma once
// The persistent key-value store of integers.
//
// Reads answer at once from an in-memory map. Writes change the map at once and go to the save
// file (engine/SaveFile.h) on a writer thread, so no frame waits for the disk: the writer commits
// them in the order they were made, each batch (and each write outside a batch) whole or not at
// all, with a full sync. The file therefore always holds the values after some prefix of the
// writes; WaitForWrites() returns once everything asked so far is on disk (quit, tests, tools).
// A build without threads (the browser's, whose files are in memory) writes each at once instead.
//
// A file or folder that cannot be used at start or later (full disk, read-only folder, a file
// locked by another program) keeps the game playing from memory: behind() is true, lastError()
// says why, and Tick() has the writer try again every few seconds, the open as well as the
// writes. Once it works, the file catches up with everything memory holds and behind() is false.
// Every line the store has to say reaches the log, and stderr too when the log does not echo.
//
// A file that could not be read at start is never written over once it can be: the store reads
// it, merges what this run wrote meanwhile into it key by key (MergeRule, registered by the game
// for the keys it owns), and writes the merged values in one transaction. Until that read nothing
// reaches the file.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/SaveFile.h"

namespace engine {

struct StoreOptions {
    // How long a statement waits for another connection's lock before the file counts as in use.
    int busyTimeoutMs = 2000;
    // Seconds of frame time between attempts to reach a file that cannot be written.
    float retrySeconds = 5;
};

// How a key that this run wrote before the file could be read takes the file's value.
enum class MergeRule {
    Latest,        // this run's last value (the rule of every key not registered)
    Highest,       // the higher of the two: progress, what is owned
    AddNetChange,  // the file's value plus what this run added or took (an account)
};

class PrefsStore {
public:
    static constexpr int kSchemaVersion = SaveFile::kSchemaVersion;
    static constexpr const char* kFileName = SaveFile::kFileName;

    explicit PrefsStore(StoreOptions options = {});
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) <dataDir>/twinlane.db and reads it. An empty dataDir keeps everything in
    // memory. Returns false when the store plays from memory for now (see lastError()).
    bool Open(const std::string& dataDir);
    // Waits for every write made so far, then closes the file. A store behind tries the file once
    // more first.
    void Close();

    int GetInt(std::string_view key, int defaultValue) const;
    // False when the store already knows the write will not reach a file now.
    bool SetInt(std::string_view key, int value);
    bool HasKey(std::string_view key) const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes between Begin and End reach the file in one transaction (they nest; the outermost
    // End hands them to the writer). Reads see each write at once.
    void BeginBatch();
    void EndBatch();

    // Blocks until every write made so far has been committed or has failed. True when the file
    // holds everything memory does.
    bool WaitForWrites();
    // Once a frame (main thread): passes on what the writer has to say, paces the retries.
    void Tick(float dt);
    // Tries the file again now and waits for the answer. True when the file is up to date.
    bool Retry();

    // The merge of a file read late (see above). A missing value counts as 0; a key this run did
    // not write takes the file's value; after DeleteAll this run's values win whole. An exact key
    // comes before a prefix, a longer prefix before a shorter one.
    void SetMergeRule(std::string key, MergeRule rule);
    void SetMergeRuleForPrefix(std::string prefix, MergeRule rule);
    MergeRule MergeRuleFor(std::string_view key) const;
    // Called on the main thread once a file read late has been merged into memory, with memory as
    // it was before; returns an id for RemoveMergeListener.
    using MergeListener = std::function<void(const StoreValues& before)>;
    int AddMergeListener(MergeListener listener);
    void RemoveMergeListener(int id);

    bool persistent() const { return !path_.empty(); }
    // Memory holds changes the file could not take yet (or there is no file for now).
    bool behind() const { return behind_.load(std::memory_order_acquire); }
    // Caps the file at this many pages; the store then behaves as on a full disk (tests).
    void SetMaxPages(int pages);
    // Empty while saving works; otherwise one line saying what is wrong with which file.
    std::string lastError() const;
    const std::string& path() const { return path_; }
    const StoreValues& values() const { return values_; }

private:
    struct Message {
        bool error = false;
        std::string text;
    };

    void Submit(StoreChange change);
    void StartWriter();
    void WriterLoop();
    // Takes every transaction waiting (and a retry asked for) and commits them. On the writer
    // thread, or at once on the caller's where the build has no threads.
    void WriteWaiting();
    void WakeWriter();
    bool writing() const { return writer_.joinable() || writesInline_; }
    void WriterStep(std::vector<StoreChange>& changes, bool retry, bool mergeArrived);
    // Main thread: the writer's lines to the log, a late-read file merged into memory. True when a
    // merge was handed to the writer.
    bool Deliver();
    void MergeLateRead(const StoreValues& file);
    void Say(bool error, const std::string& line);

    StoreOptions options_;
    std::string path_;
    StoreValues values_;  // main thread
    std::vector<StoreChange> batch_;
    int batchDepth_ = 0;
    uint64_t submitted_ = 0;  // transactions handed to the writer
    float sinceRetry_ = 0;
    // Until a file has been read, keys written in this session; the file's other keys are
    // taken into memory when it is read late.
    bool fileRead_ = false;
    bool clearedAll_ = false;
    std::set<std::string, std::less<>> touched_;
    std::map<std::string, MergeRule, std::less<>> keyRules_, prefixRules_;
    std::vector<std::pair<int, MergeListener>> mergeListeners_;
    int nextListener_ = 0;

    // Shared with the writer, under mutex_.
    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer: work, a retry or the stop
    std::condition_variable done_;  // waiters: a transaction settled
    std::deque<std::vector<StoreChange>> queue_;
    uint64_t settled_ = 0;
    uint64_t retryAsked_ = 0;  // retries asked for, and the last one the writer made
    uint64_t retryDone_ = 0;
    bool stop_ = false;
    std::string lastError_;
    std::vector<Message> messages_;
    bool adoptReady_ = false;
    StoreValues adopt_;              // a late-read file's values
    uint64_t mergeTransaction_ = 0;  // the number of the transaction holding the merged values
    std::atomic<bool> news_{false};
    std::atomic<bool> behind_{false};

    // The writer's own, under fileMutex_ (tests reach the file through SetMaxPages).
    std::mutex fileMutex_;
    std::unique_ptr<SaveFile> file_;
    StoreValues mirror_;          // memory as of the last transaction the writer took
    bool fileBehind_ = false;     // the file lacks changes the mirror has
    bool writerRead_ = false;     // the file has been read (at start or since)
    bool awaitingMerge_ = false;  // read late: nothing is written until the merge arrives
    std::thread writer_;
    bool writesInline_ = false;  // no writer thread: every write is made when it is asked for
};

// Static entry points to the current engine's key-value store.
class Store {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Empty while saving works; otherwise one line saying what is wrong with which file.
    static std::string lastError();

    // Every write made while one lives reaches the file in one transaction, or none does:
    //   { engine::Store::Batch batch; SetInt("CollectedStars", total); SetInt("Car_3", 1); }
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        PrefsStore& store_;
    };
};

}  // namespace engine
