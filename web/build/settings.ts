import { readFileSync } from 'node:fs';

/** The "key = value" lines of settings.conf. */
export function readSettings(file: string): Record<string, string> {
  const lines = readFileSync(file, 'utf8').matchAll(/^([a-z_]+) *=(.*)$/gm);
  return Object.fromEntries([...lines].map(([, key = '', value = '']) => [key, value.trim()]));
}
