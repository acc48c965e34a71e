#!/usr/bin/env python3
"""Packs the web build into a static site.

The game's generated content is split into two data packages: what the title
screen needs (title_content.txt), loaded before the game starts, and the rest,
fetched behind the title. Pictures are quantised to a palette (pngquant) when
that keeps them looking the same and makes them smaller; the generated
content stays the source. Text files get gzip twins for servers that send
them compressed. Writes site.json with the sizes.
"""
import argparse
import concurrent.futures
import fnmatch
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

FILE_PACKAGER = '/usr/share/emscripten/tools/file_packager.py'
COMPRESSIBLE = ('.js', '.wasm', '.data', '.html', '.json', '.webmanifest', '.css', '.txt')


def files_under(root):
    out = []
    for base, _, names in os.walk(root):
        for name in names:
            out.append(os.path.relpath(os.path.join(base, name), root).replace(os.sep, '/'))
    return sorted(out)


def title_files(content, listing, all_files):
    chosen = set()
    for raw in open(listing, encoding='utf-8'):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('layout '):
            layout = line.split(None, 1)[1]
            chosen.add(layout)
            with open(os.path.join(content, layout), encoding='utf-8') as f:
                chosen.update(named_pictures(json.load(f)))
            continue
        pattern = line.replace('**', '*')
        matched = [f for f in all_files if fnmatch.fnmatch(f, pattern)]
        if not matched:
            sys.exit(f'package_site: {listing}: "{line}" names no file of the content')
        chosen.update(matched)
    return chosen & set(all_files)


def named_pictures(node):
    if isinstance(node, dict):
        for value in node.values():
            yield from named_pictures(value)
    elif isinstance(node, list):
        for value in node:
            yield from named_pictures(value)
    elif isinstance(node, str) and node.endswith('.png'):
        yield node


def quantise(source, target):
    """A palette copy of the picture when pngquant keeps it faithful and smaller."""
    if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source):
        return
    os.makedirs(os.path.dirname(target), exist_ok=True)
    temp = target + '.tmp'
    done = False
    if shutil.which('pngquant'):
        result = subprocess.run(['pngquant', '--quality=88-100', '--speed=3', '--strip', '--skip-if-larger',
                                 '--force', '--output', temp, source],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        done = result.returncode == 0 and os.path.exists(temp)
    if not done:
        shutil.copyfile(source, temp)
    os.replace(temp, target)


def stage_content(content, work, files):
    staged = os.path.join(work, 'content')
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for name in files:
            source = os.path.join(content, name)
            target = os.path.join(staged, name)
            if name.endswith('.png'):
                jobs.append(pool.submit(quantise, source, target))
            elif not (os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)):
                os.makedirs(os.path.dirname(target), exist_ok=True)
                shutil.copyfile(source, target)
        for job in jobs:
            job.result()
    return staged


def package(staged, work, names, out, package_name):
    tree = os.path.join(work, package_name)
    shutil.rmtree(tree, ignore_errors=True)
    for name in names:
        target = os.path.join(tree, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        os.link(os.path.join(staged, name), target)
    subprocess.run([sys.executable, FILE_PACKAGER, os.path.join(out, package_name + '.data'),
                    '--preload', tree + '@/content', '--js-output=' + os.path.join(out, package_name + '.js'),
                    '--no-heap-copy'], check=True, cwd=out, stdout=subprocess.DEVNULL)


def icons(staged, out):
    os.makedirs(os.path.join(out, 'icons'), exist_ok=True)
    art = os.path.join(staged, 'assets/images/buttons/button_play.png')
    background = '#1d1b2e'
    made = {
        'icon-192.png': ['-background', 'none', '-resize', '192x192', '-gravity', 'center', '-extent', '192x192'],
        'icon-512.png': ['-background', 'none', '-resize', '512x512', '-gravity', 'center', '-extent', '512x512'],
        # Home screens cut maskable icons to a circle: the art stays in the middle.
        'icon-maskable-512.png': ['-background', background, '-resize', '360x360', '-gravity', 'center',
                                  '-extent', '512x512'],
    }
    for name, options in made.items():
        subprocess.run(['convert', art] + options + [os.path.join(out, 'icons', name)], check=True)


def compress(out):
    for name in files_under(out):
        if not name.endswith(COMPRESSIBLE):
            continue
        path = os.path.join(out, name)
        with open(path, 'rb') as f:
            raw = f.read()
        packed = gzip.compress(raw, compresslevel=9, mtime=0)
        if len(packed) < 0.95 * len(raw):
            with open(path + '.gz', 'wb') as f:
                f.write(packed)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--program', required=True, help='folder of playshop.js and playshop.wasm')
    ap.add_argument('--content', required=True, help='the generated content (assetData/, assets/)')
    ap.add_argument('--shell', required=True)
    ap.add_argument('--title', required=True)
    ap.add_argument('--work', required=True)
    ap.add_argument('--out', required=True)
    a = ap.parse_args()

    if not os.path.isdir(os.path.join(a.content, 'assetData')):
        sys.exit(f'package_site: no content in {a.content}: build the release preset first')
    all_files = files_under(a.content)
    title = title_files(a.content, a.title, all_files)
    rest = [f for f in all_files if f not in title]

    os.makedirs(a.work, exist_ok=True)
    staged = stage_content(a.content, a.work, all_files)

    out = a.out + '.new'
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    package(staged, a.work, sorted(title), out, 'content-title')
    package(staged, a.work, rest, out, 'content-rest')
    for name in ('playshop.js', 'playshop.wasm'):
        shutil.copyfile(os.path.join(a.program, name), os.path.join(out, name))
    for name in os.listdir(a.shell):
        if name not in ('module.js', 'sw.js', 'library_funcs.json'):
            shutil.copyfile(os.path.join(a.shell, name), os.path.join(out, name))
    icons(staged, out)

    site = [f for f in files_under(out)]
    version = hashlib.sha256()
    for name in site:
        version.update(name.encode())
        with open(os.path.join(out, name), 'rb') as f:
            version.update(f.read())
    cached = ['./'] + site
    with open(os.path.join(a.shell, 'sw.js'), encoding='utf-8') as f:
        worker = f.read().replace('@VERSION@', version.hexdigest()[:16]).replace('@FILES@', json.dumps(cached))
    with open(os.path.join(out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(worker)

    compress(out)
    sizes = {}
    for name in files_under(out):
        if name.endswith('.gz'):
            continue
        path = os.path.join(out, name)
        size = os.path.getsize(path)
        sizes[name] = {'bytes': size, 'gzip': os.path.getsize(path + '.gz') if os.path.exists(path + '.gz') else size}
    with open(os.path.join(out, 'site.json'), 'w', encoding='utf-8') as f:
        json.dump({'files': sizes, 'title': sorted(title)}, f, indent=1)

    shutil.rmtree(a.out, ignore_errors=True)
    os.replace(out, a.out)
    before = sum(sizes[n]['gzip'] for n in sizes if n not in ('content-rest.data', 'content-rest.js', 'sw.js', 'site.json') and not n.startswith('icons/'))
    total = sum(v['gzip'] for v in sizes.values())
    print(f'package_site: {a.out}: {total / 1e6:.2f} MB compressed in all, {before / 1e6:.2f} MB before the title')


if __name__ == '__main__':
    main()
