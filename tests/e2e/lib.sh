# Shared by the end-to-end scripts (sourced, not run): the scratch folder, fail, the waits, a
# private X server and the game's window, from the one helper the tests and scripts share.
# Before sourcing, a script sets case_name (for messages), or calls game_args after.

# shellcheck source=scripts/lib/real_window.sh
. "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/real_window.sh"
