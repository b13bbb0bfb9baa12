export function overlay(base: unknown, over: unknown): unknown;
export function loadFixtures(dir?: string): any;
