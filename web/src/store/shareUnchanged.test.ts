import { describe, expect, it } from 'vitest';
import { shareUnchanged } from './shareUnchanged';

describe('shareUnchanged', () => {
  it('gives back the old value when nothing changed', () => {
    const old = { a: [1, { b: 'x' }], c: null };
    expect(shareUnchanged(old, structuredClone(old))).toBe(old);
  });

  it('keeps the parts that did not change, and takes the rest', () => {
    const old = { position: 1, favourites: [{ name: 'A' }], zones: ['K'] };
    const next = { position: 2, favourites: [{ name: 'A' }], zones: ['K', 'L'] };
    const shared = shareUnchanged(old, next);
    expect(shared).toEqual(next);
    expect(shared).not.toBe(old);
    expect(shared.favourites).toBe(old.favourites);
    expect(shared.zones).not.toBe(old.zones);
  });

  it.each([
    ['a key that went', { a: 1, b: 2 }, { a: 1 }],
    ['a key that came', { a: 1 }, { a: 1, b: 2 }],
    ['keys in another order', { a: 1, b: 2 }, { b: 2, a: 1 }],
    ['a shorter list', [1, 2], [1]],
    ['a list in place of an object', { 0: 1 }, [1]],
  ])('takes the new value for %s', (_, old: unknown, next: unknown) => {
    const shared = shareUnchanged(old, next);
    expect(shared).not.toBe(old);
    expect(shared).toEqual(next);
  });
});
