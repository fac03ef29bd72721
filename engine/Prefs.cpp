/*
 * Keeps a map of integers for the main thread and carries its changes to a save file. Setters
 * update values_ and Submit queues the change, or holds it while a batch is open. WriteWaiting
 * empties the queue, on the writer thread or inline where there are no threads, and WriterStep
 * applies it to mirror_ and to the file. Results come back as counters that release waiters, and
 * as messages and late-read values that Deliver takes over on the main thread. Where both locks
 * are needed, fileMutex_ is taken before mutex_.
 */
#include "engine/Prefs.h"

#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Threads.h"

namespace engine {

namespace {

// Used for every change the mirror takes, in queue order, so that the mirror arrives at the same
// values as the main thread's map. Erasing an absent key does nothing.
void ApplyTo(StoreValues& values, const StoreChange& change) {
    switch (change.kind) {
        case StoreChange::Kind::Set:
            values.insert_or_assign(change.key, change.value);
            break;
        case StoreChange::Kind::Erase:
            if (auto it = values.find(change.key); it != values.end()) values.erase(it);
            break;
        case StoreChange::Kind::EraseAll:
            values.clear();
            break;
    }
}

}  // namespace

PrefsStore::PrefsStore(StoreOptions options) : options_(options) {}

PrefsStore::~PrefsStore() {
    Close();
}

bool PrefsStore::Open(const std::string& dataDir) {
    // This joins the earlier writer first, which is what lets the fields below be reset without a
    // lock.
    Close();
    values_.clear();
    batch_.clear();
    batchDepth_ = 0;
    touched_.clear();
    clearedAll_ = false;
    sinceRetry_ = 0;
    submitted_ = settled_ = 0;
    retryAsked_ = retryDone_ = 0;
    stop_ = false;
    lastError_.clear();
    mirror_.clear();
    sessionChanges_.clear();
    behind_ = false;
    fileRead_ = writerRead_ = false;
    if (dataDir.empty()) {
        path_.clear();
        return false;
    }
    path_ = (std::filesystem::path(dataDir) / kFileName).string();
    file_ = std::make_unique<SaveFile>(path_, options_.busyTimeoutMs,
                                       [this](bool error, const std::string& line) {
                                           // This can run on the writer thread while fileMutex_ is
                                           // held, so it only queues the line for Deliver. Code
                                           // that calls into file_ must not hold mutex_, or this
                                           // lock would deadlock.
                                           std::lock_guard lock(mutex_);
                                           messages_.push_back({error, line});
                                           news_ = true;
                                       });
    // Read here, before the first frame, so every read answers from the file's values.
    const bool ok = file_->Open(values_);
    // From here on the mirror belongs to the writer, so it has to be filled before the thread
    // starts.
    mirror_ = values_;
    fileRead_ = writerRead_ = ok;
    // After a failed open, the first write that gets through must be the whole map and not just
    // the latest changes.
    fileBehind_ = !ok;
    lastError_ = file_->error();
    behind_ = !ok;
    if constexpr (kThreadsAvailable)
        writer_ = std::thread([this] { WriterLoop(); });
    else
        writesInline_ = true;
    Deliver();
    return ok;
}

void PrefsStore::Close() {
    if (batchDepth_ > 0) {
        // Drops any nesting, so that one EndBatch hands over what the open batch holds: depth 3
        // becomes 1, then 0.
        batchDepth_ = 1;
        EndBatch();
    }
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex so that the writer cannot miss it between testing its condition
            // and going to sleep. The writer still empties the queue before it leaves.
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    Deliver();
    file_.reset();
}

void PrefsStore::Say(bool error, const std::string& message) {
    // Paths in the message may hold any byte; the log keeps one line a message.
    const std::string line = Printable(message);
    if (error)
        Log::Error(line);
    else
        Log::Write(line);
    // A headless run keeps its log off stderr; what the store says still belongs there.
    if (Engine* e = Engine::Current(); e && !e->log().echo) std::fprintf(stderr, "%s\n", line.c_str());
}

void PrefsStore::Deliver() {
    std::vector<Message> lines;
    StoreValues adopt;
    bool adopting = false;
    {
        // Everything is swapped out under the lock and handled after it, so the writer does not
        // wait for logging.
        std::lock_guard lock(mutex_);
        lines.swap(messages_);
        if (adoptReady_) {
            adopt.swap(adopt_);
            adoptReady_ = false;
            adopting = true;
        }
        // Cleared under the same lock that guards the messages, so a line queued afterwards raises
        // the flag again.
        news_ = false;
    }
    for (const Message& m : lines) Say(m.error, m.text);
    // Say the file holds A=1 and B=2 and this session set A to 9. A is in touched_ and is skipped,
    // B is added, and memory ends with A=9, B=2. A key deleted in this session is in touched_ too,
    // so it does not come back.
    if (!adopting) return;
    // A file read late: what this session wrote wins, the file's other keys come back.
    if (!clearedAll_)
        for (auto& [key, value] : adopt)
            if (!touched_.contains(key)) values_.emplace(key, value);
    fileRead_ = true;
    touched_.clear();
    clearedAll_ = false;
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool PrefsStore::SetInt(std::string_view key, int value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value) return persistent() && !behind();  // the file has it or will
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    if (!fileRead_) touched_.emplace(key);
    Submit({StoreChange::Kind::Set, std::string(key), value});
    // With a writer thread this write is only queued by now, so the result speaks for earlier
    // ones. Its own failure shows later in behind().
    return persistent() && !behind();
}

bool PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end())
        values_.erase(it);
    else if (fileRead_)
        return persistent() && !behind();
    if (!fileRead_) touched_.emplace(key);
    Submit({StoreChange::Kind::Erase, std::string(key), 0});
    return persistent() && !behind();
}

bool PrefsStore::DeleteAll() {
    values_.clear();
    if (!fileRead_) clearedAll_ = true;
    Submit({StoreChange::Kind::EraseAll, {}, 0});
    return persistent() && !behind();
}

void PrefsStore::Submit(StoreChange change) {
    if (!writing()) return;  // memory only
    if (batchDepth_ > 0) {
        batch_.push_back(std::move(change));
        return;
    }
    std::vector<StoreChange> one;
    one.push_back(std::move(change));
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(one));
        // Counts transactions, not changes: a batch of five adds one here and one to settled_.
        ++submitted_;
    }
    WakeWriter();
}

void PrefsStore::BeginBatch() {
    ++batchDepth_;
}

void PrefsStore::EndBatch() {
    // Ends that match no Begin, inner Ends and empty batches hand over nothing. With two levels
    // open, the first End goes from 2 to 1 and returns.
    if (batchDepth_ == 0 || --batchDepth_ > 0 || batch_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch_));
        ++submitted_;
    }
    // A moved-from vector has unspecified contents, so it is emptied explicitly before the next
    // batch.
    batch_.clear();
    WakeWriter();
}

// Call this without holding mutex_, since the inline path locks it in WriteWaiting.
void PrefsStore::WakeWriter() {
    if (writesInline_)
        WriteWaiting();
    else
        wake_.notify_one();
}

bool PrefsStore::WaitForWrites() {
    if (writing()) {
        std::unique_lock lock(mutex_);
        // The goals are fixed on entry, so writes queued later do not lengthen the wait. Failed
        // transactions settle as well, so a full disk ends the wait and shows in the result.
        const uint64_t target = submitted_, retries = retryAsked_;
        done_.wait(lock, [&] { return settled_ >= target && retryDone_ >= retries; });
    }
    Deliver();
    return !behind();
}

bool PrefsStore::Retry() {
    if (!writing()) return false;
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        // The number identifies this request. The writer answers every request up to the ticket it
        // took, so one attempt can satisfy several callers.
        ticket = ++retryAsked_;
    }
    WakeWriter();
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return retryDone_ >= ticket && settled_ >= submitted_; });
    }
    Deliver();
    return !behind();
}

void PrefsStore::Tick(float dt) {
    // The atomic flag spares a quiet frame the mutex.
    if (news_.load(std::memory_order_acquire)) Deliver();
    if (!behind()) {
        sinceRetry_ = 0;
        return;
    }
    sinceRetry_ += dt;
    // With retrySeconds 5 and a dt of 0.5, the tenth tick in a row that finds the store behind
    // asks for a retry.
    if (sinceRetry_ < options_.retrySeconds || !writing()) return;
    sinceRetry_ = 0;
    {
        std::lock_guard lock(mutex_);
        ++retryAsked_;
    }
    WakeWriter();
}

std::string PrefsStore::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

void PrefsStore::SetMaxPages(int pages) {
    std::lock_guard lock(fileMutex_);
    if (file_) file_->SetMaxPages(pages);
}

void PrefsStore::WriterLoop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty() || retryAsked_ > retryDone_; });
            // A stop alone does not end the loop: queued work and open retries go through
            // WriteWaiting first, and the next pass finds nothing and leaves.
            if (queue_.empty() && retryAsked_ == retryDone_) break;  // stopping, nothing left
        }
        WriteWaiting();
    }
}

void PrefsStore::WriteWaiting() {
    std::vector<StoreChange> changes;
    size_t transactions = 0;
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty() && retryAsked_ == retryDone_) return;
        // Every transaction waiting goes into one commit: fewer syncs, the same order.
        for (auto& t : queue_)
            for (auto& c : t) changes.push_back(std::move(c));
        transactions = queue_.size();
        queue_.clear();
        ticket = retryAsked_;
    }
    std::string error;
    {
        // mutex_ is free during the disk work, so the main thread can go on queueing changes.
        std::lock_guard fileLock(fileMutex_);
        WriterStep(changes, ticket > retryDone_);
        if (behind_) error = file_->error();
    }
    {
        std::lock_guard lock(mutex_);
        // Counted only after the step, so a released waiter sees the behind_ value that belongs to
        // its writes.
        settled_ += transactions;
        retryDone_ = ticket;
        lastError_ = std::move(error);
    }
    done_.notify_all();
}

void PrefsStore::WriterStep(std::vector<StoreChange>& changes, bool retry) {
    // The mirror takes the changes even if the file then refuses them, which is what makes a later
    // WriteAll complete.
    for (const StoreChange& c : changes) ApplyTo(mirror_, c);
    if (!writerRead_) {
        // Until the file has been read, changes are kept in order, and only a retry tries to open
        // it again.
        sessionChanges_.insert(sessionChanges_.end(), changes.begin(), changes.end());
        if (!retry) return;
        StoreValues loaded;
        if (!file_->Open(loaded)) return;
        // Read at last: the file's values, with this session's writes made over them.
        mirror_ = loaded;
        for (const StoreChange& c : sessionChanges_) ApplyTo(mirror_, c);
        sessionChanges_.clear();
        writerRead_ = true;
        {
            std::lock_guard lock(mutex_);
            adopt_ = std::move(loaded);
            adoptReady_ = true;
            news_ = true;
        }
        // Earlier changes never reached this file and are not in the current list, so the merged
        // mirror must be written whole.
        fileBehind_ = true;
    }
    if (changes.empty() && !fileBehind_) return;
    if (changes.empty() && !retry) return;
    const bool wasBehind = fileBehind_;
    // After a failed write the file is behind memory; catch it up in one go.
    const bool ok = fileBehind_ ? file_->WriteAll(mirror_) : file_->Commit(changes);
    if (!ok) {
        // Sends the next attempt through WriteAll. That may be a retry or simply the next change,
        // which then carries the lost ones with it.
        fileBehind_ = true;
        behind_ = true;
        file_->ReportWriteFailure();
        return;
    }
    fileBehind_ = false;
    behind_ = false;
    // Reported once on recovery, not for each ordinary commit.
    if (wasBehind) {
        file_->ClearError();
        std::lock_guard lock(mutex_);
        messages_.push_back({false, "Save file " + path_ + " can be written again; every change is saved"});
        news_ = true;
    }
}

int Store::GetInt(std::string_view key, int defaultValue) {
    return Engine::Require().prefs().GetInt(key, defaultValue);
}
void Store::SetInt(std::string_view key, int value) {
    Engine::Require().prefs().SetInt(key, value);
}
bool Store::HasKey(std::string_view key) {
    return Engine::Require().prefs().HasKey(key);
}
void Store::DeleteKey(std::string_view key) {
    Engine::Require().prefs().DeleteKey(key);
}
void Store::DeleteAll() {
    Engine::Require().prefs().DeleteAll();
}
std::string Store::lastError() {
    return Engine::Require().prefs().lastError();
}

// The reference is kept so that the destructor closes the batch on the same store that opened it.
// That store must outlive the batch.
Store::Batch::Batch() : store_(Engine::Require().prefs()) {
    store_.BeginBatch();
}
Store::Batch::~Batch() {
    store_.EndBatch();
}

}  // namespace engine
