import { effectScope, hasInjectionContext, inject, type InjectionKey } from 'vue';

/**
 * One state for the whole page, made when it is first asked for, and apart from whichever
 * component asks first so that its watchers outlive them all. A test gives the components one of
 * its own under `key`.
 */
export function pageWide<T>(key: InjectionKey<T>, make: () => T, what: string): () => T {
  let page: T | undefined;
  return () => {
    const given = hasInjectionContext() ? inject(key, null) : null;
    if (given) return given;
    page ??= effectScope(true).run(make);
    if (page === undefined) throw new Error(`${what} could not be made.`);
    return page;
  };
}
