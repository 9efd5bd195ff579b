#!/usr/bin/env python3
"""Measure Spacehound and other disk tools the same way, as a person would feel them.

usage: peers.py ROOT... [--runs N] [--program PATH] [--bench PATH] [--peers NAME,NAME...]

Every program is started with the folder as its argument on a virtual display of its own (Xvfb, 1600x1000)
with a session bus and a fresh temporary home, and is done when its processor time (its own, its children's and its live
descendants') has not grown for one second. For each program and folder this reports the median, over N runs
(default 5, taken in turns so that a change in the machine's load hits every program alike, after one run
each that warms the caches), of the time from launch to done and of the resident memory then. For Spacehound
it also reports the resident memory over an empty folder (anonymous and file-backed), and for comparison the
engine alone (`spacehound-bench scan`). Prints one JSON object per measurement, then a Markdown table. Needs
Xvfb, xdotool and dbus-daemon; peers that are not installed are left out (filelight, qdirstat and baobab by default).
"""
import collections
import json
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

QUIET_SECONDS = 1.0
POLL_SECONDS = 0.02
GIVE_UP_SECONDS = 600
HERE = os.path.dirname(os.path.abspath(__file__))


def stat_fields(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    return text[text.rfind(')') + 2:].split()


def processor_ticks(pid):
    """User and system ticks of the process, its reaped children and its live descendants."""
    fields = stat_fields(pid)
    if fields is None:
        return None
    total = sum(int(fields[i]) for i in (11, 12, 13, 14))
    children = collections.defaultdict(list)
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            other = stat_fields(int(entry))
            if other:
                children[int(other[1])].append(int(entry))
    pending = list(children[pid])
    while pending:
        child = pending.pop()
        other = stat_fields(child)
        if other:
            total += int(other[11]) + int(other[12])
        pending.extend(children[child])
    return total


def memory_of(pid):
    values = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            name, _, value = line.partition(':')
            if name in ('VmRSS', 'RssAnon', 'RssFile', 'RssShmem'):
                values[name] = int(value.split()[0]) / 1024
    return values


class Desktop:
    """What a program finds on a desktop: an Xvfb server on a free display number and a session bus."""

    def __init__(self):
        for number in range(300, 600):
            if not os.path.exists(f"/tmp/.X{number}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                break
        self.name = f":{number}"
        self.server = subprocess.Popen(['Xvfb', self.name, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = f"/tmp/.X11-unix/X{number}"
        until = time.monotonic() + 30
        while not os.path.exists(socket) and time.monotonic() < until:
            time.sleep(0.01)
        # The server compiles its keyboard map for its first client: a client of our own takes that wait,
        # which would otherwise fall on the program and pass for the end of its work.
        subprocess.run(['xdotool', 'getdisplaygeometry'], env=dict(os.environ, DISPLAY=self.name),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        bus = subprocess.run(['dbus-daemon', '--session', '--fork', '--print-address=1', '--print-pid=1'],
                             capture_output=True, text=True, check=True).stdout.split()
        self.bus_address, self.bus_pid = bus[0], int(bus[1])

    def close(self):
        os.kill(self.bus_pid, signal.SIGTERM)
        self.server.terminate()
        self.server.wait()


def environment_in(folder):
    for name in ('home', 'config', 'data', 'cache', 'spacehound', 'run'):
        os.makedirs(os.path.join(folder, name))
    os.chmod(os.path.join(folder, 'run'), 0o700)
    # Spacehound as for someone who has used it before: no welcome sheet, the folder is scanned at once.
    os.makedirs(os.path.join(folder, 'config', 'Spacehound'))
    with open(os.path.join(folder, 'config', 'Spacehound', 'Spacehound.conf'), 'w') as f:
        f.write("[General]\nhasCompletedOnboarding=true\n")
    environment = dict(os.environ)
    for name in ('QT_QPA_PLATFORM', 'QT_QUICK_BACKEND', 'SPACEHOUND_MILESTONES', 'DBUS_SESSION_BUS_ADDRESS'):
        environment.pop(name, None)
    environment.update(HOME=os.path.join(folder, 'home'), XDG_CONFIG_HOME=os.path.join(folder, 'config'),
                       XDG_DATA_HOME=os.path.join(folder, 'data'), XDG_CACHE_HOME=os.path.join(folder, 'cache'),
                       SPACEHOUND_DATA_DIR=os.path.join(folder, 'spacehound'),
                       XDG_RUNTIME_DIR=os.path.join(folder, 'run'))
    return environment


def measure(command, root):
    """Launch → done seconds and the memory then, for one start of `command` over `root`."""
    folder = tempfile.mkdtemp(prefix='spacehound-peers-')
    desktop = Desktop()
    environment = environment_in(folder)
    environment['DISPLAY'] = desktop.name
    environment['DBUS_SESSION_BUS_ADDRESS'] = desktop.bus_address
    try:
        started = time.monotonic()
        program = subprocess.Popen(command + [root], env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, start_new_session=True)
        last_ticks = None
        last_change = time.monotonic()
        while True:
            now = time.monotonic()
            if program.poll() is not None:
                raise RuntimeError(f"{command[0]} ended early with status {program.returncode}")
            if now - started > GIVE_UP_SECONDS:
                raise RuntimeError(f"{command[0]} was not done after {GIVE_UP_SECONDS} s")
            ticks = processor_ticks(program.pid)
            if ticks != last_ticks:
                last_ticks, last_change = ticks, now
            elif now - last_change >= QUIET_SECONDS:
                break
            time.sleep(POLL_SECONDS)
        memory = memory_of(program.pid)
        return {'seconds': last_change - started, 'rss_mb': memory['VmRSS'], 'anon_mb': memory['RssAnon'],
                'file_mb': memory['RssFile'] + memory.get('RssShmem', 0)}
    finally:
        try:
            os.killpg(program.pid, signal.SIGKILL)
        except (ProcessLookupError, UnboundLocalError):
            pass
        try:
            program.wait(10)
        except (subprocess.TimeoutExpired, UnboundLocalError):
            pass
        desktop.close()
        shutil.rmtree(folder, ignore_errors=True)


def engine_scan(bench, root):
    output = subprocess.run([bench, 'scan', root], capture_output=True, text=True, check=True).stdout
    figures = json.loads(output.splitlines()[-1])
    return {'seconds': figures['seconds'], 'rss_mb': figures['peak_rss_bytes'] / 1024 / 1024}


def option(arguments, name, default):
    if name in arguments:
        index = arguments.index(name)
        value = arguments[index + 1]
        del arguments[index:index + 2]
        return value
    return default


def main():
    arguments = sys.argv[1:]
    runs = int(option(arguments, '--runs', '5'))
    program = option(arguments, '--program', os.path.join(HERE, '..', 'build', 'src', 'App', 'spacehound'))
    bench = option(arguments, '--bench', os.path.join(HERE, '..', 'build', 'bench', 'spacehound-bench'))
    peers = option(arguments, '--peers', 'filelight,qdirstat,baobab').split(',')
    roots = arguments
    if not roots or runs < 1 or any(root.startswith('-') for root in roots) or not all(map(os.path.isdir, roots)):
        sys.exit(__doc__)
    programs = {'Spacehound': [os.path.abspath(program)]}
    for peer in peers:
        found = shutil.which(peer)
        if found:
            programs[peer] = [found]
        else:
            print(f"peers.py: {peer} is not installed, left out", file=sys.stderr)

    empty = tempfile.mkdtemp(prefix='spacehound-peers-empty-')
    figures = collections.defaultdict(list)
    try:
        for root in roots:
            for name, command in programs.items():
                measure(command, root)
            engine_scan(bench, root)
            for run in range(runs):
                for name, command in programs.items():
                    result = measure(command, root)
                    figures[(name, root)].append(result)
                    print(json.dumps({'program': name, 'root': root, 'run': run, **result}), flush=True)
                result = engine_scan(bench, root)
                figures[('engine', root)].append(result)
                print(json.dumps({'program': 'spacehound-bench scan', 'root': root, 'run': run, **result}),
                      flush=True)
        for run in range(runs):
            result = measure(programs['Spacehound'], empty)
            figures[('Spacehound', 'empty')].append(result)
            print(json.dumps({'program': 'Spacehound', 'root': 'an empty folder', 'run': run, **result}), flush=True)
    finally:
        shutil.rmtree(empty, ignore_errors=True)

    def median(key, field):
        return statistics.median(result[field] for result in figures[key])

    columns = list(programs) + ['`spacehound-bench scan` alone']
    print()
    print('| | ' + ' | '.join(columns) + ' |')
    print('|---' * (len(columns) + 1) + '|')
    for root in roots:
        times = [f"{median((name, root), 'seconds'):.2f} s" for name in programs]
        times.append(f"{median(('engine', root), 'seconds'):.2f} s")
        memory = [f"{median((name, root), 'rss_mb'):.0f} MB" for name in programs]
        memory.append(f"{median(('engine', root), 'rss_mb'):.0f} MB")
        print(f"| {root}, launch → done | " + ' | '.join(times) + ' |')
        print(f"| {root}, resident memory | " + ' | '.join(memory) + ' |')
    idle = ('Spacehound', 'empty')
    print(f"| an empty folder, resident memory | {median(idle, 'rss_mb'):.0f} MB "
          f"({median(idle, 'anon_mb'):.0f} MB anonymous, {median(idle, 'file_mb'):.0f} MB file-backed) |"
          + ' |' * (len(columns) - 1))


if __name__ == '__main__':
    main()
