/* No child processes for libisofs' external filters on Windows. */
#pragma once
