// Runs PROGRAM with its arguments and prints the peak memory of its process (maximum resident
// set, KiB) on standard output; its exit status is the program's. A benchmark that spawns the
// program itself would see its own memory in the child's figure (posix_spawn shares the
// parent's memory until the exec), so it runs the program through this small launcher.
//   usage: peak_memory PROGRAM [ARGUMENT]...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return 2;
    std::printf("%ld\n", usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
