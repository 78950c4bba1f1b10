# Sourced by the scripts that run programs of the sanitizer build outside ctest: exports the
# settings of options.env, as environment.cmake does for ctest. Settings already in the
# environment come after ours and so win.
cdstart_sanitizers=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
while IFS= read -r cdstart_line; do
  case "$cdstart_line" in [A-Z]*=*) ;; *) continue ;; esac
  cdstart_name=${cdstart_line%%=*}
  cdstart_value=${cdstart_line#*=}
  cdstart_value=${cdstart_value//'${SANITIZERS}'/$cdstart_sanitizers}
  export "$cdstart_name=$cdstart_value${!cdstart_name:+:${!cdstart_name}}"
done <"$cdstart_sanitizers/options.env"
unset cdstart_sanitizers cdstart_line cdstart_name cdstart_value
