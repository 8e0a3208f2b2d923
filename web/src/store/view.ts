import type { Ref } from 'vue';

/** A value that the store alone writes, as its readers see it. */
export const view = <T>(source: Ref<T>): Readonly<Ref<T>> => source;
