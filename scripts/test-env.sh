# The environment the tests run in: sourced by scripts/test.sh (its CTest phase) and scripts/repeat-play.sh.
# A variable already set is kept. Expects $root, the checkout.
#
# AddressSanitizer keeps freed memory mapped (no periodic release to the system) and zeroes large shadow
# ranges in place rather than remapping them: the checks and the quarantine are the same, but the game's
# frames stop paying for memory handed back and faulted in again (each release flushes every processor's
# address cache).
# A trapped undefined-behaviour check is an illegal instruction: AddressSanitizer reports it with the stack.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:allocator_release_to_os_interval_ms=-1:clear_shadow_mmap_threshold=1099511627776:handle_sigill=1}
# LeakSanitizer's scan of thread-local blocks can crash on those the GL driver's libraries allocate (it
# misreads their table), failing a program that drew: scan without thread-local storage.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0:use_tls=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen}
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Mesa draws on the calling thread: no llvmpipe worker threads for LeakSanitizer to stop at exit.
export LP_NUM_THREADS=${LP_NUM_THREADS:-0}
export QORV_HEADLESS=1
