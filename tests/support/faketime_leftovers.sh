# Sourced by the scripts that run programs under libfaketime. The library keeps a shared memory
# object and a semaphore in /dev/shm for each process that loads it, named after the process's pid,
# and removes them when the process exits; a process killed (as the tests kill the game on purpose)
# leaves them behind, and a later `faketime` that gets the same pid then fails at once
# ("sem_open: File exists").
# shellcheck shell=bash
#
#   remove_faketime_leftovers      removes those of every process that is gone
remove_faketime_leftovers() {
    local shm pid
    for shm in /dev/shm/faketime_shm_*; do
        [[ -e $shm ]] || continue
        pid=${shm##*_}
        [[ $pid =~ ^[0-9]+$ ]] || continue
        ! kill -0 "$pid" 2>/dev/null || continue
        rm -f "$shm" "/dev/shm/sem.faketime_sem_$pid"
    done
}
