#!/usr/bin/env python3
# Symbolizes a StallSampler file and prints, per stall, the functions by inclusive share of samples.
import sys, subprocess, collections, re
path = sys.argv[1]
minlen = float(sys.argv[2]) if len(sys.argv) > 2 else 30
top = int(sys.argv[3]) if len(sys.argv) > 3 else 30
stalls = []
maps = []
for line in open(path):
    parts = line.split()
    if not parts: continue
    if parts[0] == 'stall':
        stalls.append((float(parts[1]), float(parts[2]), []))
    elif parts[0] == 'sample' and stalls:
        stalls[-1][2].append([int(a, 16) for a in parts[2:]])
    elif parts[0] == 'map':
        m = re.match(r'map ([0-9a-f]+)-([0-9a-f]+) (\S+) ([0-9a-f]+) \S+ \S+\s*(.*)', line)
        if m and m.group(5).startswith('/'):
            maps.append((int(m.group(1),16), int(m.group(2),16), int(m.group(4),16), m.group(5).strip()))
maps = sorted(set(maps))
def module(a):
    for s,e,o,f in maps:
        if s <= a < e: return f, a - s + o
    return None, a
addrs = set(a for _,_,ss in stalls for s in ss for a in s)
bymod = collections.defaultdict(list)
for a in addrs:
    f, off = module(a - 1)
    bymod[f].append((a, off))
names = {}
loads = {}
def tovaddr(f, off):
    if f not in loads:
        segs = []
        out = subprocess.run(['readelf', '-lW', f], capture_output=True, text=True).stdout
        for l in out.split('\n'):
            p = l.split()
            if p and p[0] == 'LOAD':
                segs.append((int(p[1],16), int(p[2],16), int(p[4],16)))
        loads[f] = segs
    for po, pv, sz in loads[f]:
        if po <= off < po + sz: return off - po + pv
    return off
for f, lst in bymod.items():
    if f is None:
        for a,_ in lst: names[a] = '?%x' % a
        continue
    out = subprocess.run(['addr2line', '-f', '-C', '-e', f] + ['%x' % tovaddr(f, off) for _,off in lst], capture_output=True, text=True).stdout.split('\n')
    for i,(a,_) in enumerate(lst):
        n = out[2*i] if 2*i < len(out) else '?'
        if n == '??': n = '%s+%x' % (f.split('/')[-1], _)
        names[a] = n[:160]
for start, length, samples in stalls:
    if length < minlen: continue
    print('=== stall at %.0f ms, %.1f ms, %d samples' % (start, length, len(samples)))
    inc = collections.Counter(); leaf = collections.Counter()
    for s in samples:
        seen = set()
        for a in s[2:]:  # skip handler frames
            n = names[a]
            if n not in seen: inc[n] += 1; seen.add(n)
        if len(s) > 2: leaf[names[s[2]]] += 1
    for n,c in inc.most_common(top):
        print('  %5.1f%%  %s' % (100.0*c/len(samples), n))
    print('  -- leaves:')
    for n,c in leaf.most_common(8):
        print('  %5.1f%%  %s' % (100.0*c/len(samples), n))
