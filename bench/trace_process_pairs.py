#!/usr/bin/env python3
"""Whole-process pairs of torvelin-cli against potrace and djpeg, run side by
side: each round runs every command once, in turn, so that a machine shared
with other work slows all of them alike. Reports the median wall time and the
median peak resident memory of each command.

    bench/trace_process_pairs.py [--runs N] [--cli build/cli/torvelin-cli] [--base OTHER-CLI] WORK_FOLDER

WORK_FOLDER must hold A4.bmp (the one-bit A4 page at 600 dpi), A4.pbm (the
same page for potrace), A4.jpg (the page as a grey JPEG) and small.jpg (a
200 x 100 JPEG); bench/make_trace_pages.sh makes them. With --base, the same
torvelin-cli commands of another build run in the same rounds.
"""
import argparse
import os
import statistics
import subprocess
import sys
import time


def run_once(argv, cwd):
    """Wall time in seconds, peak resident memory in MiB, exit code. The peak
    comes from GNU time, a small process: forked from Python, the command's
    own peak would start at Python's size."""
    start = time.perf_counter()
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - start
    kib = float(done.stderr.strip().splitlines()[-1])
    return seconds, kib / 1024.0, done.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--cli", default="build/cli/torvelin-cli")
    parser.add_argument("--base")
    parser.add_argument("work")
    args = parser.parse_args()
    cli = os.path.realpath(args.cli)
    work = os.path.realpath(args.work)
    os.environ["HOME"] = work  # a settings file of its own
    os.environ["XDG_CONFIG_HOME"] = os.path.join(work, "config")

    def ours(binary, tag):
        return [
            (f"{tag}--open-image A4.bmp --trace 160 --export-dat", [binary, "--open-image", "A4.bmp", "--trace", "160", "--export-dat", "out"]),
            (f"{tag}--open-picture A4.jpg --trace 160 --export-dat", [binary, "--open-picture", "A4.jpg", "--trace", "160", "--export-dat", "out"]),
            (f"{tag}--open-picture small.jpg", [binary, "--open-picture", "small.jpg"]),
        ]

    commands = ours(cli, "")
    if args.base:
        commands += ours(os.path.realpath(args.base), "base ")
    commands += [
        ("potrace -b dxf A4.pbm", ["potrace", "-b", "dxf", "-o", "out.dxf", "A4.pbm"]),
        ("djpeg -grayscale A4.jpg", ["djpeg", "-grayscale", "-outfile", os.devnull, "A4.jpg"]),
        ("djpeg -grayscale small.jpg", ["djpeg", "-grayscale", "-outfile", os.devnull, "small.jpg"]),
    ]
    for _, argv in commands:  # warm the caches, check each command works
        _, _, code = run_once(argv, work)
        if code != 0:
            sys.exit(f"{' '.join(argv)} exits with {code}")
    times = {name: [] for name, _ in commands}
    memory = {name: [] for name, _ in commands}
    for _ in range(args.runs):
        for name, argv in commands:
            seconds, mib, _ = run_once(argv, work)
            times[name].append(seconds * 1000.0)
            memory[name].append(mib)
    print(f"| command ({args.runs} interleaved rounds) | median ms | min ms | median peak MiB |")
    print("|---|---:|---:|---:|")
    for name, _ in commands:
        print(f"| {name} | {statistics.median(times[name]):.1f} | {min(times[name]):.1f} | {statistics.median(memory[name]):.1f} |")


if __name__ == "__main__":
    main()
