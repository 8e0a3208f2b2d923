import { describe, expect, it } from 'vitest';
import { debianLicence, openSourceList, packageFolderOf } from './openSource';

describe('the open-source file', () => {
  it.each([
    ['/p/node_modules/vue/dist/vue.js', '/p/node_modules/vue'],
    ['\0/p/node_modules/@vue/shared/index.js?commonjs', '/p/node_modules/@vue/shared'],
    ['/p/node_modules/a/node_modules/@x/y/z.css', '/p/node_modules/a/node_modules/@x/y'],
    ['/p/web/src/App.vue?vue&type=style', null],
  ])('finds the package of %s', (id, folder) => expect(packageFolderOf(id)).toBe(folder));

  it('takes the licence of the whole package from a machine-readable copyright file', () => {
    const copyright = [
      'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
      'Upstream-Name: thing',
      '',
      'Files: debian/*',
      'License: GPL-2+',
      '',
      'Files: *',
      'Copyright: someone',
      'License: Expat',
      ' Permission is hereby granted',
    ].join('\n');
    expect(debianLicence(copyright)).toBe('Expat');
    expect(debianLicence('Format: x\nLicense: MIT\n\nFiles: src/*\nLicense: BSD')).toBe('MIT');
    expect(debianLicence('This package was debianized by someone.')).toBeUndefined();
    const freeForm =
      'Copyright: someone\n\nPermission is hereby granted, free of charge, to any\nperson obtaining a copy of this software';
    expect(debianLicence(freeForm)).toBe('MIT');
    expect(debianLicence(`${freeForm}\n\nThe rest: GNU General Public License`)).toBeUndefined();
  });

  it('writes each licence text once', () => {
    const entry = (name: string, text: string | null) =>
      ({ name, version: '1', from: 'javascript', text }) as const;
    expect(
      openSourceList([entry('a', 'MIT'), entry('b', null), entry('c', 'MIT'), entry('d', 'ISC')]),
    ).toEqual({
      packages: [
        { name: 'a', version: '1', from: 'javascript', text: 0 },
        { name: 'b', version: '1', from: 'javascript' },
        { name: 'c', version: '1', from: 'javascript', text: 0 },
        { name: 'd', version: '1', from: 'javascript', text: 1 },
      ],
      texts: ['MIT', 'ISC'],
    });
  });
});
