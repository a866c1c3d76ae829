// SPDX-License-Identifier: GPL-3.0-or-later
#include "batch/schedule/worker_processes.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "batch/schedule/stop_signals.h"

namespace {

// exit() from a library inside a worker (libjpeg's default error handler)
// would run the exit handlers of a forked copy of the whole program, which
// can wait forever on threads that exist only in the parent.
void end_worker_at_once(int status, void *) { _exit(status); }

bool write_all(int fd, const void *data, size_t size) {
  const char *p = static_cast<const char *>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n, size -= static_cast<size_t>(n);
  }
  return true;
}

// False also at end of input, even partway through; that is how a worker learns there are no more
// files and the parent that a worker died. A size of 0 succeeds without a read, as for an empty
// reason.
bool read_all(int fd, void *data, size_t size) {
  char *p = static_cast<char *>(data);
  while (size > 0) {
    const ssize_t n = read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n, size -= static_cast<size_t>(n);
  }
  return true;
}

// Sent through the pipe as raw bytes, which works because both ends are forks of one program and
// share its layout. The reason's text follows it, reason_size bytes long, so the fixed part must
// be read first.
struct Record {
  uint64_t index;
  uint8_t written;
  double seconds[3];
  uint32_t reason_size;
};

bool send_outcome(int fd, uint64_t index, const FileOutcome &o) {
  Record r{};
  r.index = index;
  r.written = o.written;
  r.seconds[0] = o.decode_seconds, r.seconds[1] = o.core_seconds, r.seconds[2] = o.encode_seconds;
  r.reason_size = static_cast<uint32_t>(o.reason.size());
  return write_all(fd, &r, sizeof r) && write_all(fd, o.reason.data(), o.reason.size());
}

// On false, *index is left unset and the reason may be half filled, so the caller must not use
// either.
bool receive_outcome(int fd, uint64_t *index, FileOutcome *o) {
  Record r;
  if (!read_all(fd, &r, sizeof r)) return false;
  o->reason.resize(r.reason_size);
  if (!read_all(fd, &o->reason[0], r.reason_size)) return false;
  *index = r.index;
  o->written = r.written != 0;
  o->decode_seconds = r.seconds[0], o->core_seconds = r.seconds[1], o->encode_seconds = r.seconds[2];
  return true;
}

// A slot for one process: pid is -1 while it has none, and the pipe ends count only while pid is
// positive. `index` is the file in work, meaningful only while busy.
struct Worker {
  pid_t pid = -1;
  int commands = -1;  // we write file indices
  int results = -1;   // we read outcomes
  bool busy = false;
  uint64_t index = 0;
};

[[noreturn]] void serve(int commands, int results, const std::function<FileOutcome(size_t)> &process) {
  // Registered after the fork, so the parent's exit is unaffected; handlers run last registered
  // first, so this one comes before those inherited.
  on_exit(end_worker_at_once, nullptr);
  uint64_t index;
  while (read_all(commands, &index, sizeof index)) {
    FileOutcome outcome;
    try {
      outcome = process(static_cast<size_t>(index));
    } catch (const std::bad_alloc &) {
      outcome = FileOutcome();
      outcome.reason = "ran out of memory while processing it (the estimate from its header fitted)";
    }
    if (!send_outcome(results, index, outcome)) break;
  }
  _exit(0);
}

// Forks a worker into the slot `w`. The child never returns from here, as serve() ends in _exit.
// On failure the pipes opened so far are closed and the slot is left unchanged.
bool start(Worker *w, std::vector<Worker> &all, const std::function<FileOutcome(size_t)> &process,
           const StopSignals &signals) {
  int to_worker[2], from_worker[2];
  if (pipe(to_worker) != 0) return false;
  if (pipe(from_worker) != 0) {
    close(to_worker[0]), close(to_worker[1]);
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // The other workers' pipe ends stay with us alone, or their end of
    // input would never be seen.
    for (const Worker &other : all)
      if (other.pid > 0) close(other.commands), close(other.results);
    close(to_worker[1]), close(from_worker[0]);
    signals.restore_in_child();
    serve(to_worker[0], from_worker[1], process);
  }
  // Each side drops the ends it does not use. If the parent kept the results pipe's write end, a
  // dead worker would never show as a hang-up; if the child kept that of the commands, it would
  // never see its end of input.
  close(to_worker[0]), close(from_worker[1]);
  if (pid < 0) {
    close(to_worker[1]), close(from_worker[0]);
    return false;
  }
  w->pid = pid, w->commands = to_worker[1], w->results = from_worker[0], w->busy = false;
  return true;
}

// For an idle worker: closing the commands pipe ends its read loop, so that the wait below
// returns.
void stop(Worker *w) {
  close(w->commands), close(w->results);
  waitpid(w->pid, nullptr, 0);
  w->pid = -1;
}

// Called once the results pipe has failed; it also reaps the process, so the pid must not be
// waited for again.
std::string death_reason(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFSIGNALED(status))
    return std::string("the worker processing it was killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
           strsignal(WTERMSIG(status)) + ")";
  return "the worker processing it ended with status " + std::to_string(WEXITSTATUS(status)) +
         " (a library gave up on the file; its message is above)";
}

// Every worker stopped at once; those in work leave their files abandoned.
void stop_all(std::vector<Worker> &workers, const WorkerCallbacks &callbacks) {
  // All are signalled before any is waited for, so that they end side by side rather than one
  // after another.
  for (Worker &w : workers)
    if (w.pid > 0) kill(w.pid, SIGTERM);
  for (Worker &w : workers) {
    if (w.pid <= 0) continue;
    close(w.commands), close(w.results);
    waitpid(w.pid, nullptr, 0);
    if (w.busy && callbacks.abandoned) callbacks.abandoned(static_cast<size_t>(w.index), w.pid);
    w.pid = -1;
  }
}

}  // namespace

int run_in_workers(size_t count, int jobs, const std::function<FileOutcome(size_t)> &process,
                   const WorkerCallbacks &callbacks) {
  signal(SIGPIPE, SIG_IGN);  // a worker that died must not take us with it
  const StopSignals signals;
  // No more slots than files: 8 jobs for 3 files give 3.
  std::vector<Worker> workers(static_cast<size_t>(jobs) < count ? static_cast<size_t>(jobs) : count);
  // `next` is the first file not yet handed out and `done` counts those finished; the difference
  // is the files in work.
  size_t next = 0, done = 0;
  while (done < count && !signals.stop_signal()) {
    for (Worker &w : workers) {
      if (next >= count || w.busy) continue;
      std::vector<size_t> in_work;
      for (const Worker &other : workers)
        if (other.busy) in_work.push_back(static_cast<size_t>(other.index));
      // Not asked when nothing is in work, so a file too large to share still runs alone instead
      // of stalling the loop. The break keeps files in order: a smaller later one does not
      // overtake.
      if (!in_work.empty() && callbacks.may_start && !callbacks.may_start(next, in_work)) break;
      // Processes are forked only when there is a file for them, and a slot whose worker died gets
      // a new one here.
      if (w.pid < 0 && !start(&w, workers, process, signals)) continue;
      w.index = next;
      if (!write_all(w.commands, &w.index, sizeof w.index)) {
        stop(&w);
        continue;
      }
      w.busy = true;
      // `next` moves on only after the index was sent, so a file whose hand-over failed does not
      // count as started.
      callbacks.started(next++);
    }
    std::vector<pollfd> fds;
    // Parallel to fds: polled[i] is the worker behind fds[i].
    std::vector<Worker *> polled;
    for (Worker &w : workers)
      if (w.busy) fds.push_back({w.results, POLLIN, 0}), polled.push_back(&w);
    if (fds.empty()) {  // no worker could be started: the rest cannot run
      for (; next < count; ++next, ++done) {
        callbacks.started(next);
        FileOutcome o;
        o.reason = std::string("cannot start a worker process: ") + std::strerror(errno);
        callbacks.finished(next, o);
      }
      break;
    }
    const timespec second = {1, 0};
    const int ready = ppoll(fds.data(), fds.size(), &second, signals.wait_mask());
    if (signals.stop_signal()) break;
    // Either the second passed or the wait was interrupted without a stop signal.
    if (ready <= 0) {
      callbacks.tick();
      continue;
    }
    for (size_t i = 0; i < fds.size(); ++i) {
      // A dead worker may show only POLLHUP; it must still be read, so that the failed read leads
      // to its clean-up.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker &w = *polled[i];
      uint64_t index;
      FileOutcome outcome;
      // A record cut short counts as a death too. The file is then known only from the slot, and
      // the process is reaped before `abandoned` runs, so it can no longer touch what is being
      // cleared.
      if (!receive_outcome(w.results, &index, &outcome)) {
        index = w.index;
        close(w.commands), close(w.results);
        outcome = FileOutcome();
        outcome.reason = death_reason(w.pid);
        if (callbacks.abandoned) callbacks.abandoned(static_cast<size_t>(index), w.pid);
        w.pid = -1;
      }
      w.busy = false;
      ++done;
      callbacks.finished(static_cast<size_t>(index), outcome);
    }
  }
  if (signals.stop_signal()) {
    stop_all(workers, callbacks);
    return signals.stop_signal();
  }
  // No worker is busy by now, so each stop waits only for an idle process to leave.
  for (Worker &w : workers)
    if (w.pid > 0) stop(&w);
  return 0;
}
