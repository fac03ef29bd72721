/*
 * Serves integer settings from memory and hands changes to a writer that saves them, on its own
 * thread where threads exist. The calling thread changes values_, queues transactions under mutex_
 * and wakes the writer, which applies them to its own mirror_ and commits them. If the file cannot
 * be read at Open, the run goes on from memory; once a retry reads it, Deliver merges both sides
 * and queues the result whole. File calls are made without holding mutex_, because the message
 * callback takes it; where both locks are needed, fileMutex_ comes first. Regular Tick calls
 * deliver messages and merges and time the retries.
 */
#include "engine/Prefs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Threads.h"

namespace engine {

namespace {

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

// Blocks until the writer has gone through what is queued.
PrefsStore::~PrefsStore() {
    Close();
}

// Starts from a clean state, so a store can be opened again on another directory; merge rules and
// listeners are kept. An empty dataDir leaves a store that lives in memory only. A false return
// with a directory given still leaves a working store, marked behind, that later retries can
// connect to the file.
bool PrefsStore::Open(const std::string& dataDir) {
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
    mergeTransaction_ = 0;
    awaitingMerge_ = false;
    behind_ = false;
    fileRead_ = writerRead_ = false;
    if (dataDir.empty()) {
        path_.clear();
        return false;
    }
    path_ = (std::filesystem::path(dataDir) / kFileName).string();
    // The callback can run on the writer thread, so it only queues the line; Deliver logs it on
    // the thread that calls it.
    file_ = std::make_unique<SaveFile>(path_, options_.busyTimeoutMs,
                                       [this](bool error, const std::string& line) {
                                           std::lock_guard lock(mutex_);
                                           messages_.push_back({error, line});
                                           news_ = true;
                                       });
    // Read here, before the first frame, so every read answers from the file's values.
    const bool ok = file_->Open(values_);
    // The mirror and the flags must be set before the writer thread starts, since it works from
    // them.
    mirror_ = values_;
    fileRead_ = writerRead_ = ok;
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
    // Changes in a batch still open would be lost with the store, so the nesting is cut to one
    // level and the batch is sent before the writer is told to stop.
    if (batchDepth_ > 0) {
        batchDepth_ = 1;
        EndBatch();
    }
    if (writer_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Memory holds what the file could not take: one last try before the end, so space
            // freed or a lock let go since the last retry still gets it.
            if (behind_) ++retryAsked_;
            stop_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    // A file read late in the last moments is still merged and written, here on this thread.
    if (file_) {
        const bool wasInline = writesInline_;
        // The writer thread has ended, so a merge queued by Deliver would wake nobody; inline mode
        // makes WakeWriter write it here.
        writesInline_ = true;
        Deliver();
        writesInline_ = wasInline;
    }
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

// Takes everything out under the lock and acts on it after letting go, because MergeLateRead locks
// mutex_ itself. Returns true only when a late read was merged, which tells WaitForWrites that
// there is a new transaction to wait for.
bool PrefsStore::Deliver() {
    std::vector<Message> lines;
    StoreValues adopt;
    bool adopting = false;
    {
        std::lock_guard lock(mutex_);
        lines.swap(messages_);
        if (adoptReady_) {
            adopt.swap(adopt_);
            adoptReady_ = false;
            adopting = true;
        }
        news_ = false;
    }
    for (const Message& m : lines) Say(m.error, m.text);
    if (!adopting) return false;
    MergeLateRead(adopt);
    return true;
}

// Joins the file's values with those of a run that began without them. Keys this run did not touch
// take the file's value, touched ones follow their merge rule, and keys found only in memory stay.
// After a DeleteAll the file's values are ignored altogether.
void PrefsStore::MergeLateRead(const StoreValues& file) {
    const StoreValues before = values_;
    if (!clearedAll_) {
        for (const auto& [key, inFile] : file) {
            auto it = values_.find(key);
            if (!touched_.contains(key)) {
                values_.insert_or_assign(key, inFile);
                continue;
            }
            // A key deleted in this run counts as 0 for Highest and AddNetChange; under Latest it
            // stays deleted.
            const int ours = it == values_.end() ? 0 : it->second;
            switch (MergeRuleFor(key)) {
                case MergeRule::Latest:
                    break;
                case MergeRule::Highest:
                    values_.insert_or_assign(key, std::max(ours, inFile));
                    break;
                case MergeRule::AddNetChange: {
                    // This run started from nothing (the file was not read): all it holds is its change.
                    const long long sum = static_cast<long long>(inFile) + ours;
                    values_.insert_or_assign(
                        key, static_cast<int>(std::clamp<long long>(sum, std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max())));
                    break;
                }
            }
        }
    }
    fileRead_ = true;
    touched_.clear();
    clearedAll_ = false;
    // The writer holds off until this transaction: the merged values, whole, replace the file's.
    std::vector<StoreChange> all;
    all.reserve(values_.size() + 1);
    // The leading EraseAll empties the mirror of this run's unmerged writes before the merged
    // values are set.
    all.push_back({StoreChange::Kind::EraseAll, {}, 0});
    for (const auto& [key, value] : values_) all.push_back({StoreChange::Kind::Set, key, value});
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(all));
        // The number is taken under the same lock as the push, so the writer can tell which
        // transaction carries the merge.
        mergeTransaction_ = ++submitted_;
    }
    WakeWriter();
    // A copy: a listener may add or remove listeners.
    const auto listeners = mergeListeners_;
    // Listeners run after the merge is queued, so a value they set is written after it. They get
    // the values from before, to compare with what the store now returns.
    for (const auto& [id, listener] : listeners) listener(before);
}

void PrefsStore::SetMergeRule(std::string key, MergeRule rule) {
    keyRules_.insert_or_assign(std::move(key), rule);
}

void PrefsStore::SetMergeRuleForPrefix(std::string prefix, MergeRule rule) {
    prefixRules_.insert_or_assign(std::move(prefix), rule);
}

// A rule for the exact key wins, then the longest matching prefix, then Latest. With rules for
// "a." and "a.b.", the key "a.b.c" takes the one for "a.b.".
MergeRule PrefsStore::MergeRuleFor(std::string_view key) const {
    if (auto it = keyRules_.find(key); it != keyRules_.end()) return it->second;
    size_t longest = 0;
    MergeRule rule = MergeRule::Latest;
    for (const auto& [prefix, r] : prefixRules_)
        if (key.starts_with(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            rule = r;
        }
    return rule;
}

int PrefsStore::AddMergeListener(MergeListener listener) {
    mergeListeners_.emplace_back(++nextListener_, std::move(listener));
    return nextListener_;
}

void PrefsStore::RemoveMergeListener(int id) {
    std::erase_if(mergeListeners_, [id](const auto& l) { return l.first == id; });
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// The new value is readable at once. With a writer thread, true means that the store is keeping up
// with its file, not that this change is on disk; WaitForWrites settles that.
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
    return persistent() && !behind();
}

// While the file is unread, a key missing from memory may still exist there, so the deletion is
// recorded and submitted all the same.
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
    // Makes a later merge drop the file's values; keys set after this call are kept as they are.
    if (!fileRead_) clearedAll_ = true;
    Submit({StoreChange::Kind::EraseAll, {}, 0});
    return persistent() && !behind();
}

// values_ already holds the change when this is called, so a batch delays only the saving, not
// what readers see.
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
        ++submitted_;
    }
    WakeWriter();
}

void PrefsStore::BeginBatch() {
    ++batchDepth_;
}

// Only the outermost call sends the batch, as one transaction, and a call without a matching
// BeginBatch does nothing. The writer takes whole transactions, so a batch is not split between
// commits.
void PrefsStore::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0 || batch_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch_));
        ++submitted_;
    }
    // A moved-from vector has no promised content, so it is emptied before the next batch uses it.
    batch_.clear();
    WakeWriter();
}

// Call this with mutex_ released: in inline mode it runs WriteWaiting, which locks it.
void PrefsStore::WakeWriter() {
    if (writesInline_)
        WriteWaiting();
    else
        wake_.notify_one();
}

bool PrefsStore::WaitForWrites() {
    // A late read delivered here hands the writer the merge: that is waited for too.
    do {
        if (writing()) {
            std::unique_lock lock(mutex_);
            const uint64_t target = submitted_, retries = retryAsked_;
            // Settled means handled, not saved: the count also rises after a failed write, so the
            // wait ends and behind() gives the verdict.
            done_.wait(lock, [&] { return settled_ >= target && retryDone_ >= retries; });
        }
    } while (Deliver());
    return !behind();
}

// Asks for one attempt now and waits for it. The closing WaitForWrites matters when the attempt
// manages to read the file, since the merge must then be delivered and written as well.
bool PrefsStore::Retry() {
    if (!writing()) return false;
    uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++retryAsked_;
    }
    WakeWriter();
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return retryDone_ >= ticket && settled_ >= submitted_; });
    }
    return WaitForWrites();
}

// The atomic flag spares a lock on frames without news. While the store is behind, frame time adds
// up to the next attempt: if retrySeconds is 2, frames of 0.5 s ask on the fourth.
void PrefsStore::Tick(float dt) {
    if (news_.load(std::memory_order_acquire)) Deliver();
    if (!behind()) {
        sinceRetry_ = 0;
        return;
    }
    sinceRetry_ += dt;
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
    // file_ is shared with the writer, so this can wait for a commit in progress.
    std::lock_guard lock(fileMutex_);
    if (file_) file_->SetMaxPages(pages);
}

void PrefsStore::WriterLoop() {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || !queue_.empty() || retryAsked_ > retryDone_; });
            // stop_ alone does not end the loop: queued transactions and an unanswered retry are
            // dealt with first.
            if (queue_.empty() && retryAsked_ == retryDone_) break;  // stopping, nothing left
        }
        WriteWaiting();
    }
}

// One round of the writer, on its thread or inline. The queue is emptied under mutex_ and the file
// work is done without it, so callers can go on queueing during a slow commit.
void PrefsStore::WriteWaiting() {
    std::vector<StoreChange> changes;
    size_t transactions = 0;
    uint64_t ticket = 0;
    bool mergeArrived = false;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty() && retryAsked_ == retryDone_) return;
        // Every transaction waiting goes into one commit: fewer syncs, the same order.
        for (auto& t : queue_)
            for (auto& c : t) changes.push_back(std::move(c));
        transactions = queue_.size();
        queue_.clear();
        ticket = retryAsked_;
        // Transactions are taken in order, so these are numbers settled_ + 1 to settled_ + n.
        mergeArrived = mergeTransaction_ > settled_ && mergeTransaction_ <= settled_ + transactions;
    }
    std::string error;
    {
        std::lock_guard fileLock(fileMutex_);
        if (file_) WriterStep(changes, ticket > retryDone_, mergeArrived);
        if (behind_ && file_) error = file_->error();
    }
    {
        std::lock_guard lock(mutex_);
        // Counted after the attempt whatever came of it; changes the file refused remain in
        // mirror_. An empty error here clears lastError_ once the store has caught up.
        settled_ += transactions;
        retryDone_ = ticket;
        lastError_ = std::move(error);
    }
    done_.notify_all();
}

void PrefsStore::WriterStep(std::vector<StoreChange>& changes, bool retry, bool mergeArrived) {
    // The mirror takes the changes even when nothing can be written, so a later WriteAll has them.
    for (const StoreChange& c : changes) ApplyTo(mirror_, c);
    if (!writerRead_) {
        // Opening is tried only when a retry was asked for, not with every change.
        if (!retry) return;
        StoreValues loaded;
        if (!file_->Open(loaded)) return;
        // Read at last. The file's values go to the main thread, which merges this run's writes
        // into them; until the merged values come back nothing is written, so the file never
        // holds this run's values over its own.
        writerRead_ = true;
        awaitingMerge_ = true;
        fileBehind_ = true;
        std::lock_guard lock(mutex_);
        adopt_ = std::move(loaded);
        adoptReady_ = true;
        news_ = true;
        return;
    }
    if (awaitingMerge_) {
        // Earlier transactions hold only this run's side, so until the merge comes they go no
        // further than the mirror.
        if (!mergeArrived) return;
        awaitingMerge_ = false;  // the mirror holds the merged values now: written whole below
        retry = true;
    }
    if (changes.empty() && !fileBehind_) return;
    if (changes.empty() && !retry) return;
    const bool wasBehind = fileBehind_;
    // After a failed write the file is behind memory; catch it up in one go.
    const bool ok = fileBehind_ ? file_->WriteAll(mirror_) : file_->Commit(changes);
    if (!ok) {
        // Say a commit of A fails and B comes next: the mirror then holds both, and fileBehind_
        // makes that round write it whole instead of committing B alone.
        fileBehind_ = true;
        behind_ = true;
        file_->ReportWriteFailure();
        return;
    }
    fileBehind_ = false;
    behind_ = false;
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
// The result of the store's SetInt is dropped here; callers of Store can ask lastError instead.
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

// Ties a batch to a scope: the destructor ends it on every way out, and nested scopes join the
// outermost transaction.
Store::Batch::Batch() : store_(Engine::Require().prefs()) {
    store_.BeginBatch();
}
Store::Batch::~Batch() {
    store_.EndBatch();
}

}  // namespace engine
