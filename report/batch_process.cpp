// posix_spawn, which is safe in a process of many threads, and a poll loop on the two pipes.
#include "report/batch_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "base/system_error.h"

extern char** environ;

namespace {

struct Pipe {
  int read = -1, write = -1;
  ~Pipe() {
    if (read >= 0) close(read);
    if (write >= 0) close(write);
  }
  // Close-on-exec: the other runs' processes, started from other threads, must not hold its
  // write end open, or its reader would never see its end.
  bool open() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    read = ends[0];
    write = ends[1];
    return true;
  }
};

// Reads what the pipe holds into text, keeping at most limit bytes; false at its end.
bool drain(int descriptor, std::string& text, size_t limit, bool& cut) {
  char block[1 << 16];
  const ssize_t n = read(descriptor, block, sizeof block);
  if (n < 0) return errno == EINTR || errno == EAGAIN;
  if (n == 0) return false;
  const size_t room = limit - text.size();
  const size_t kept = static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room;
  text.append(block, kept);
  if (kept < static_cast<size_t>(n)) cut = true;
  return true;
}

}  // namespace

BatchResult runBatchProcess(const BatchProcess& process, const StopRequest& stop) {
  BatchResult result;
  Pipe output, errors;
  if (!output.open() || !errors.open()) {
    result.why = systemErrorText(errno);
    return result;
  }
  std::vector<char*> argv;
  std::string name = "tranzel-batch";
  argv.push_back(name.data());
  std::vector<std::string> arguments = process.arguments;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output.write, 1);
  posix_spawn_file_actions_adddup2(&actions, errors.write, 2);
  if (!process.folder.empty())
    posix_spawn_file_actions_addchdir_np(&actions, process.folder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid;
  const int spawned =
      posix_spawn(&pid, process.program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(output.write);
  close(errors.write);
  output.write = errors.write = -1;
  if (spawned != 0) {
    result.why = systemErrorText(spawned);
    return result;
  }
  result.started = true;

  bool outputOpen = true, errorsOpen = true;
  bool errorsCut = false;
  while (outputOpen || errorsOpen) {
    if (!result.stopPassedOn && stop()) {
      kill(pid, SIGINT);
      result.stopPassedOn = true;
    }
    pollfd ends[2] = {{outputOpen ? output.read : -1, POLLIN, 0},
                      {errorsOpen ? errors.read : -1, POLLIN, 0}};
    if (poll(ends, 2, 100) < 0) continue;  // a signal: the stop is asked again at once
    if (ends[0].revents)
      outputOpen = drain(output.read, result.output, maxBatchOutput, result.outputCut);
    if (ends[1].revents) errorsOpen = drain(errors.read, result.errors, maxBatchErrors, errorsCut);
  }
  int status = 0;
  pid_t waited;
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (waited < 0) {
    // Reaped by someone else (SIGCHLD ignored): its status is lost, and a lost status is no
    // success.
    result.why = systemErrorText(errno);
    result.status = 1;
    result.exited = true;
    return result;
  }
  result.exited = WIFEXITED(status);
  result.status = result.exited ? WEXITSTATUS(status) : WTERMSIG(status);
  return result;
}
